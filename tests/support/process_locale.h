// The process's locale set as hosts set it (GTK programs call
// setlocale(LC_ALL, "")), for the owner's lifetime.
#pragma once

#include <clocale>
#include <string>

namespace vellis::testing {

// A locale that writes decimals with a comma; tools/setup.sh makes it.
constexpr char kDecimalCommaLocale[] = "de_DE.UTF-8";

// Sets the process's locale while it lives and puts the previous one back.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        set_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;
    // Whether the locale is installed, and so set.
    bool set() const { return set_; }

private:
    std::string previous_;
    bool set_ = false;
};

}  // namespace vellis::testing
