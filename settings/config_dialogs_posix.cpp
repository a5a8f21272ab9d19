// Without a dialog system there is nothing to show.
#include "settings/config_dialogs.h"

namespace vellis {

int ShowConfiguration(void* /*parent_window*/, int /*function_number*/) { return 0; }

}  // namespace vellis
