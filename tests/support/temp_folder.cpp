/*
 * Creates a uniquely named folder and deletes it with its contents when its owner goes. WriteFile
 * and ReadFile use binary mode, so line ends pass through unchanged.
 */
#include "tests/support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <sstream>

namespace vellis::testing {

TempFolder::TempFolder() {
    // A name that another test program took already is passed over:
    // create_directory makes the folder only if it is new.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The stamp stays fixed while the counter grows on each try, so the next name differs from a
    // taken one.
    for (;;) {
        std::ostringstream name;
        name << "vellis-test-" << stamp << "-" << counter++;
        path_ = std::filesystem::temp_directory_path() / name.str();
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal instead of throwing, which in a destructor
    // would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
    WriteFile(path_ / name, bytes);
    return (path_ / name).string();
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace vellis::testing
