/*
 * Decides where a picture goes and in which format, and refuses combinations that cannot work
 * before the file is opened. The format comes from -f, else from the output's extension, and is
 * PNG for standard output. The options for quality and compression are then checked against that
 * format, and last the output's folder must exist.
 */
#include "tools/vellis/output_target.h"

#include <filesystem>
#include <system_error>

namespace vellis::cli {
namespace {

namespace fs = std::filesystem;

std::string DefaultOutputPath(const Input& input, ImageFormat format) {
    // Only the stem is kept, so "docs/readme.md" gives "readme.png" in the current folder, and
    // standard input gives "stdin.png".
    const std::string stem = input.name == "-" ? "stdin" : fs::path(input.name).stem().string();
    return stem + FormatExtension(format);
}

Trouble Usage(const std::string& message) { return {kExitUsage, message}; }

}  // namespace

std::optional<Trouble> ChooseOutput(const std::optional<std::string>& output, const CommandLine& line,
                                    const Input& input, OutputTarget& target) {
    std::optional<ImageFormat> format;
    if (line.format) {
        format = FormatNamed(*line.format);
        if (!format) return Usage("-f " + *line.format + ": unknown picture format; the formats: " + FormatsWritten());
    }
    target.path = output ? *output : DefaultOutputPath(input, format.value_or(ImageFormat::Png));
    std::error_code error;
    // Compares the files themselves, so another spelling of the same path or a link is caught too.
    // An output that does not exist yet gives false with an error code, not an exception.
    if (target.path != "-" && !input.path.empty() && fs::equivalent(target.path, input.path, error)) {
        return Usage("the picture would replace its input " + input.name + "; name another output with -o");
    }
    // A default path got its extension above, so without -f it comes out as PNG here.
    if (!format) format = target.path == "-" ? ImageFormat::Png : FormatOfFileName(target.path);
    if (!format) {
        return Usage("cannot tell the picture format of " + target.path + " by its extension; the formats: " +
                     FormatsWritten() + " (or name one with -f)");
    }
    if (!BuildWrites(*format)) {
        return Usage(std::string("this build does not write ") + FormatName(*format) +
                     " pictures; the formats: " + FormatsWritten());
    }
    if (line.quality && !FormatTakesQuality(*format)) {
        return Usage(std::string("--quality applies to jpeg and webp pictures, not ") + FormatName(*format));
    }
    if (line.png_compression && *format != ImageFormat::Png) {
        return Usage(std::string("--png-compression applies to png pictures, not ") + FormatName(*format));
    }
    // Fields not named keep their defaults, so without --png-compression the level stays 1.
    target.settings = ImageSettings{*format, line.quality};
    if (line.png_compression) target.settings.png_compression = *line.png_compression;
    if (target.path == "-") return std::nullopt;

    const fs::path folder = fs::path(target.path).parent_path();
    // A bare file name has no parent part and goes to the current folder.
    if (folder.empty()) return std::nullopt;
    const fs::file_status status = fs::status(folder, error);
    if (fs::is_directory(status)) return std::nullopt;
    const std::errc reason = fs::exists(status) ? std::errc::not_a_directory : std::errc::no_such_file_or_directory;
    // A missing folder may set `error` as well, so the system's text is used only for other
    // failures. Without a folder "out", "out/x.png" reports no such file or directory; if "out" is
    // a file, it reports that it is not a directory.
    return Trouble{kExitOutputFailed, "cannot create " + target.path + ": " +
                                          (error && status.type() != fs::file_type::not_found
                                               ? error.message()
                                               : std::make_error_code(reason).message())};
}

}  // namespace vellis::cli
