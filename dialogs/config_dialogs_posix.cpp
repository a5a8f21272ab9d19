// Without a dialog system there is nothing to show.
#include "dialogs/config_dialogs.h"

namespace vellis {

int ShowConfiguration(void* /*module*/, void* /*parent_window*/, int /*function_number*/) { return 0; }

}  // namespace vellis
