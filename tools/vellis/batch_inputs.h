// The documents of a batch: the inputs named on the command line, folders
// walked when asked, and the file each one is written to.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vellis::cli {

struct BatchItem {
    std::string input;
    std::string output;
};

// Files named on the command line are taken as they are (the plug-in then
// says whether it takes them). A folder is walked when `recursive` says so,
// for the files `supported` accepts, in name order; otherwise it stays an
// input (which then fails). Outputs lie in `out_dir`, named after
// the input with `extension` for its own (a folder's files keep their place
// below it); a name taken by an earlier input gets "-2", "-3", ... added.
std::vector<BatchItem> ListBatch(const std::vector<std::string>& inputs, bool recursive, const std::string& out_dir,
                                 const std::string& extension,
                                 const std::function<bool(const std::string& name)>& supported);

}  // namespace vellis::cli
