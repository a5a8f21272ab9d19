/* Ids of the dialog templates and their controls, shared by the resource
   script and the dialog code. Plain macros: the resource compiler reads this
   file too. */
#ifndef VELLIS_RESOURCES_RESOURCE_IDS_H
#define VELLIS_RESOURCES_RESOURCE_IDS_H

/* Dialog templates. */
#define IDD_VELLIS_ABOUT 101
#define IDD_VELLIS_CONFIG 102

/* Controls of the configuration dialog. */
#define IDC_MARKDOWN_EXTENSIONS 1001
#define IDC_HTML_EXTENSIONS 1002
#define IDC_DEFAULT_EXTENSIONS 1003
#define IDC_DEFAULT_SIZE 1004
#define IDC_INITIAL_WIDTH 1005
#define IDC_INITIAL_HEIGHT 1006

/* Static texts have no id of their own. */
#define IDC_VELLIS_STATIC (-1)

#endif
