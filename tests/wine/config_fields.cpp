/*
 * Turns the four dialog fields into the forms that the tests compare: printed text, the expected
 * file, and values read from an open or reopened dialog.
 */
#include "tests/wine/config_fields.h"

namespace vellis::testing {

void PrintTo(const Fields& fields, std::ostream* out) {
    *out << "{" << fields.width << ", " << fields.height << ", \"" << fields.markdown << "\", \"" << fields.html
         << "\"}";
}

std::string ExpectedSettingsText(const Fields& fields) {
    return "[vellis]\ninitial_width=" + fields.width + "\ninitial_height=" + fields.height +
           "\nextension=" + fields.markdown + "\nhtml_extension=" + fields.html + "\n";
}

// Reads at once, without waiting; the order must match the members of Fields.
Fields ReadFields(const DialogDriver& dialog) {
    return {dialog.Text(kWidth), dialog.Text(kHeight), dialog.Text(kMarkdownList), dialog.Text(kHtmlList)};
}

// Waits for each field in turn, so it may directly follow a click.
void ExpectFields(DialogDriver& dialog, const Fields& fields) {
    dialog.ExpectText(kWidth, fields.width);
    dialog.ExpectText(kHeight, fields.height);
    dialog.ExpectText(kMarkdownList, fields.markdown);
    dialog.ExpectText(kHtmlList, fields.html);
}

// The helper thread fills the result, which is complete because RunDialog joins that thread before
// it returns. The fields stay empty if no dialog appears.
Fields FieldsOnReopening(const PluginCopy& plugin, HWND host) {
    Fields shown;
    RunDialog(kConfigCaption, [&] { return plugin.ConfigurationDlg(host, 1); },
              [&](DialogDriver& dialog) {
                  shown = ReadFields(dialog);
                  dialog.Press(VK_ESCAPE);
              });
    return shown;
}

}  // namespace vellis::testing
