// Resource ids of imagesave.dll: templates, strings and the controls the dialog code finds by id.
// Used by imagesave.rc, the satellite's .rc and the dialog code; safe to include before or after <windows.h>.
#ifndef IMAGESAVE_IMAGESAVEIDS_H
#define IMAGESAVE_IMAGESAVEIDS_H

// In C and C++ the common dialog's own control ids come from <dlgs.h> (included here, so that either order of
// inclusion agrees); the resource compiler takes the values below.
#ifndef RC_INVOKED
#include <windows.h>
#include <dlgs.h>
#endif

// Dialog templates
#define IDD_IMAGESAVE_EXPLORER 129
#define IDD_IMAGESAVE_OLD 131
#define IDD_FILESAVE_OLD 132
#define IDD_FILESAVE_EXPLORER 133
#define IDD_IMAGESAVEEXT_EXPLORER 134
#define IDD_IMAGESAVEEXT_OLD 135

// Strings
#define IDS_SAVE_ERROR 1
#define IDS_IMAGE_TOO_LARGE 2
#define IDS_FILENAME_TOO_LONG 3605
#define IDS_FILENAME_ERROR 3606
#define IDS_LARGE_IMAGE_WARNING 3635
#define IDS_RESOURCE_WARNING 3636

// Attribute controls
#define IDC_IMAGE_WIDTH 1001
#define IDC_IMAGE_HEIGHT 1002
#define IDC_256_COLOR 1003
#define IDC_HIGH_COLOR 1004
#define IDC_TRUE_COLOR 1005
#define IDC_TRUE_COLOR32 1006
#define IDC_COMPRESSED 1007
#define IDC_WIDTH_LABEL 1008
#define IDC_HEIGHT_LABEL 1009
#define IDC_WIDTH_UNITS 1010
#define IDC_HEIGHT_UNITS 1011
#define IDC_TRANSPARENT 1012
#define IDC_ATTRIBUTES_GROUP 1014
#define IDC_BEVEL 1016
#define IDC_COMPRESS_LABEL 1018
#define IDC_COMPRESS_PERCENT 1019
#define IDC_PERCENT_LABEL 1020
#define IDC_COMPRESS_SLIDER 1022

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Common dialog controls placed by the templates (values as the common dialog expects them)
#ifndef chx1
#define chx1 1040
#endif
#ifndef psh14
#define psh14 1037
#endif
#ifndef pshHelp
#define pshHelp 1038
#endif
#ifndef stc1
#define stc1 1088
#endif
#ifndef stc2
#define stc2 1089
#endif
#ifndef stc3
#define stc3 1090
#endif
#ifndef stc4
#define stc4 1091
#endif
#ifndef stc32
#define stc32 1119
#endif
#ifndef lst1
#define lst1 1120
#endif
#ifndef lst2
#define lst2 1121
#endif
#ifndef cmb1
#define cmb1 1136
#endif
#ifndef cmb2
#define cmb2 1137
#endif
#ifndef cmb13
#define cmb13 1148
#endif
#ifndef edt1
#define edt1 1152
#endif

#endif  // IMAGESAVE_IMAGESAVEIDS_H
