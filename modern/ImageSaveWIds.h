// Ids of imagesavew.dll: the custom controls it adds to the modern save dialog, the items of the
// depth combo box (the depth in bits), and the strings of its string table (imagesavew.rc).
#pragma once

// Controls of IFileDialogCustomize, in the order they are added. Each labelled control sits in a
// visual group of its own whose text is its label (a ..._LABEL id names the group).
#define IDC_W_GROUP 100           // text "Image Attributes", the heading above the controls
#define IDC_W_WIDTH_LABEL 101     // visual group "Image Width:"
#define IDC_W_WIDTH 102           // edit box
#define IDC_W_HEIGHT_LABEL 103    // visual group "Image Height:"
#define IDC_W_HEIGHT 104          // edit box
#define IDC_W_DEPTH_LABEL 105     // visual group "Color Depth:"
#define IDC_W_DEPTH 106           // combo box; its item ids are 8, 16, 24, 32
#define IDC_W_COMPRESSED 107      // check button
#define IDC_W_COMPRESS_LABEL 108  // visual group "Compress To:"
#define IDC_W_PERCENT 109         // edit box
#define IDC_W_PERCENT_LABEL 110   // text "Percent", after the edit in its group
#define IDC_W_TRANSPARENT 111     // check button

// Strings.
#define IDS_W_GROUP 200
#define IDS_W_WIDTH 201
#define IDS_W_HEIGHT 202
#define IDS_W_DEPTH 203
#define IDS_W_DEPTH8 204
#define IDS_W_DEPTH16 205
#define IDS_W_DEPTH24 206
#define IDS_W_DEPTH32 207
#define IDS_W_COMPRESSED 208
#define IDS_W_COMPRESS_TO 209
#define IDS_W_PERCENT 210
#define IDS_W_TRANSPARENT 211
#define IDS_W_LARGE_IMAGE_WARNING 220
#define IDS_W_RESOURCE_WARNING 221
#define IDS_W_SAVE_ERROR 222
#define IDS_W_WIDTH_INVALID 223
#define IDS_W_HEIGHT_INVALID 224
#define IDS_W_PERCENT_INVALID 225
#define IDS_W_CONFIRM_SAVE_AS 226
#define IDS_W_REPLACE_FILE 227  // %1: the file name
#define IDS_W_FILENAME_TOO_LONG 228
#define IDS_W_FILENAME_ERROR 229
#define IDS_W_TYPE_NOT_TAKEN 240  // %1: the file name; %2: the type its extension names
#define IDS_W_NO_PATH 241         // %1: the name as typed
