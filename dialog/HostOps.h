// The save dialog's operations on windows and controls: small functions over the dialog's window
// and control ids, for every Win32 call the dialog classes make and every call of theirs on a
// window of the class library. What the classes do without them is their part as derived classes
// of CFileDialog: calling the base members they extend or pass on to (CFileDialog::DoModal,
// OnInitDialog and OnFileNameOK, CCommonDialog::OnOK, CWnd::OnCommand, OnHScroll and Default,
// UpdateData and GetPathName of their own window), filling their own m_ofn record, and, at
// construction, the control library's registry object (CBevelEnum, RegisterAllControls) that
// makes the "Bevel" class exist. The rules over data are in ImageSaveRules.h.
//
// Lookups by id are made each time (a control found lately is remembered and used again while it
// still is that parent's child with that id); a function that meets a missing control does
// nothing and reads as 0, "" or NULL, so a template without an optional control is safe to work
// on.
#ifndef IMAGESAVE_HOSTOPS_H
#define IMAGESAVE_HOSTOPS_H

#include <afxdlgs.h>
#include <afxcmn.h>

#include <string>

#include "ImageSaveExt.h"  // IMAGESAVE_API

namespace imagesave {
class LeadByteFn;        // ImageSaveRules.h
struct KnownExtensions;  // ImageSaveRules.h
}

namespace hostops {

// ---- Platform facts ------------------------------------------------------------------------
// The explorer-style question, in its two forms. IsNewShell: whether the platform shows the
// explorer-style common dialog (Windows 95 and its successors, Windows NT 4 or later), asked anew
// at each call; the constructor asks it for the flags and the template, initialisation for the
// window that holds the controls. ExplorerStyle: whether a dialog runs in that style, which its
// flags tell (OFN_EXPLORER, from the constructor or from the caller); every later step asks this.
BOOL IsNewShell();
inline bool ExplorerStyle(const OPENFILENAMEA& ofn) { return (ofn.Flags & OFN_EXPLORER) != 0; }
// The lead bytes of the active code page, in the form the platform-free rules take: UTF-8 in code
// page 65001 (a host whose manifest asks for it), else the double-byte test (which no byte passes
// in a single-byte code page). The active code page is the process's from its start.
extern const imagesave::LeadByteFn IsLeadByte;
// Whether the platform has the extension (from its '.') registered: the key HKEY_CLASSES_ROOT\.x
// exists. Asked anew each time; `context` is not used.
bool IsRegisteredExtension(const char* dotExtension, void* context);
// What counts as an extension for a dialog with the filter list `list` (NUL-separated pairs): the
// list's patterns and the platform's registrations.
imagesave::KnownExtensions KnownExtensions(const char* list);

// ---- Windows and lookups -------------------------------------------------------------------
bool HasWindow(const CWnd& wnd);      // the object is attached to a live window
CWnd* Item(const CWnd& dlg, int id);  // direct child with that id, else NULL
bool Has(const CWnd& dlg, int id);
CWnd* Parent(const CWnd& wnd);  // NULL without a window or parent
// The common dialog's file-type list (cmb1) and file name field (edt1): among the dialog's own
// controls (old style), else among those of its parent window (explorer style); NULL when neither
// has one.
CComboBox* FileTypeList(const CWnd& dlg);
CWnd* FileNameField(const CWnd& dlg);
// Detaches a wrapper whose window no longer exists (a member kept from an earlier modal run).
void ForgetDeadWindow(CWnd& wnd);

// ---- Enabled, visible ----------------------------------------------------------------------
void Enable(const CWnd& dlg, int id, bool enable);
void Show(const CWnd& dlg, int id, bool show);  // SW_SHOW / SW_HIDE

// ---- Buttons -------------------------------------------------------------------------------
int GetCheck(const CWnd& dlg, int id);              // BM_GETCHECK: 1 checked, 0 not or no control
void SetCheck(const CWnd& dlg, int id, int state);  // BM_SETCHECK: no click, group left alone

// ---- Edits ---------------------------------------------------------------------------------
// Writing an edit's text makes it send EN_CHANGE to the dialog before the write returns.
void SetInt(CWnd& dlg, int id, int value, bool isSigned);  // SetDlgItemInt
int GetInt(const CWnd& dlg, int id);  // GetDlgItemInt(id, NULL, TRUE): 0 for no number
int GetText(const CWnd& dlg, int id, char* buffer, int maxCount);  // bytes read; "" without control
int GetText(const CWnd* wnd, char* buffer, int maxCount);
CString GetWholeText(const CWnd* wnd);  // the whole text, however long; "" without a window
void SetText(const CWnd& dlg, int id, const char* text);
void SetText(CWnd* wnd, const char* text);
void LimitText(const CWnd& dlg, int id, int chars);  // EM_LIMITTEXT
void SelectAll(CWnd* edit);                          // EM_SETSEL 0, -1
void ReplaceSel(CWnd* edit, const char* text);       // EM_REPLACESEL, cannot be undone
void Focus(CWnd* wnd);

// ---- File-type table ------------------------------------------------------------------------
// imagesave::FileTypeCode for the entries of the open dialog's file-type list.
bool ListedFileTypeCode(const CWnd& dlg, const int* table, int index, int* code);

// ---- Value exchange (inside DoDataExchange) --------------------------------------------------
bool IsReading(const CDataExchange* pDX);                     // controls into options
void BindControl(CDataExchange* pDX, int id, CWnd& control);  // DDX_Control
void ExchangeCheck(CDataExchange* pDX, int id, int& value);   // DDX_Check
void ExchangeInt(CDataExchange* pDX, int id, int& value);     // DDX_Text, decimal integer

// ---- Combo box -----------------------------------------------------------------------------
int ComboCount(const CComboBox* combo);                // CB_GETCOUNT; -1 without the list
int ComboSel(const CComboBox* combo);                  // CB_GETCURSEL; -1 (CB_ERR) for none
void ComboSetSel(CComboBox* combo, int index);         // CB_SETCURSEL
CString ComboText(const CComboBox* combo, int index);  // "" for an index outside the list
// Chooses entry `index` of the common dialog's file-type list as a user does: selects it and sends
// its owner what the dialog of that style acts on, CBN_SELENDOK then CBN_SELCHANGE (explorer, as
// the combo box sends them) or CBN_SELCHANGE (old style). The owner reports the change as it does
// a user's.
void ChooseListEntry(CComboBox* combo, int index, bool explorer);

// ---- Slider --------------------------------------------------------------------------------
int SliderPos(const CWnd* slider);         // TBM_GETPOS
void SliderSetPos(CWnd* slider, int pos);  // TBM_SETPOS with redraw
// Destroys the template's trackbar `id` in `from` and creates `slider` under the same id as a
// child of `dlg`, in the trackbar's window rectangle and, when the trackbar was a control of
// `dlg`, in its place in the order of the controls, with the style WS_CHILD | WS_TABSTOP
// (hidden, a tab stop once shown, horizontal, ticks below), range 0 to 100 without redraw and the
// position `pos`. False (and nothing done) when `from` has no such trackbar.
bool ReplaceTrackbar(CWnd& dlg, const CWnd& from, int id, CSliderCtrl& slider, int pos);

// ---- Keyboard and screen readers -------------------------------------------------------------
// The order of a dialog's controls (their z-order) is the order Tab walks its tab stops in, and a
// screen reader names a control that shows no text of its own by the label right before it.
// Makes `dlg` a control parent (WS_EX_CONTROLPARENT): the dialog manager of the window around it
// then takes Tab and Shift+Tab through the controls of `dlg` as through its own.
void MakeControlParent(CWnd& dlg);
// Puts the control `labelId` of `dlg` right before its control `controlId` in that order; a
// label takes no focus, so the Tab order stays. Nothing when `dlg` lacks either.
void PlaceBefore(const CWnd& dlg, int labelId, int controlId);
// Puts the control `id` of `dlg` right after its control `afterId`. Nothing when `dlg` lacks
// either.
void PlaceAfter(const CWnd& dlg, int id, int afterId);
// Makes the control `id` of `dlg` begin a group (WS_GROUP): the arrow keys move the focus among
// the controls of a group and leave it at the next group's start. Nothing when `dlg` lacks it.
void StartGroup(const CWnd& dlg, int id);
// Gives the control `id`, which shows no text (a slider), the text of the label `labelId` as
// its window text: the name a screen reader speaks for it. Nothing when `dlg` lacks either.
void NameByLabel(const CWnd& dlg, int id, int labelId);

// ---- Geometry ------------------------------------------------------------------------------
// Makes `dlg` the parent of `wnd` and keeps its window rectangle on the screen: a bordered edit
// neither moves nor shrinks. A window whose parent already is `dlg` is left alone, so that it
// keeps its place in the tab order and its radio group.
void Adopt(CWnd& dlg, CWnd* wnd);
void Center(CWnd& dlg);  // CenterWindow(NULL)

// ---- Common dialog -------------------------------------------------------------------------
// CDM_SETDEFEXT with the extension (without the dot) to the parent of `dlg`, the explorer-style
// common dialog. Nothing without a parent.
void SetDefaultExtension(const CWnd& dlg, const char* extension);

// ---- Message boxes -------------------------------------------------------------------------
// Text and caption loaded from the current resource module when the box is shown; no icon.
// `owner` NULL: no owner.
int Message(CWnd* owner, UINT textId, UINT captionId, UINT type);

// ---- Resource module -----------------------------------------------------------------------
// Makes `module` the current resource handle of the host's module state for the guard's life and
// puts the previous one back when it ends, also when it ends by an exception.
class ResourceSwap {
public:
    explicit ResourceSwap(HINSTANCE module)
        : m_hPrevious(AfxGetModuleState()->m_hCurrentResourceHandle) {
        AfxGetModuleState()->m_hCurrentResourceHandle = module;
    }
    ~ResourceSwap() { AfxGetModuleState()->m_hCurrentResourceHandle = m_hPrevious; }
    ResourceSwap(const ResourceSwap&) = delete;
    ResourceSwap& operator=(const ResourceSwap&) = delete;

private:
    HINSTANCE m_hPrevious;
};

// ---- Counters for the benchmark --------------------------------------------------------------
// Compiled in only with IMAGESAVE_BENCH_COUNTERS: edit writes made by the dialog, handler runs and
// applications of the enabling rules. Without it the calls cost nothing. The counts sit where the
// work is entered, never among its steps: an edit write in the writes below, a handler run as the
// first statement of a handler that acts on the message (after the test of whether it is one it
// acts on), a rule application where the rules start. bench/ActionWorkBench.cpp reads
// GetCounters().
#ifdef IMAGESAVE_BENCH_COUNTERS
struct Counters {
    long editWrites;
    long handlerRuns;
    long ruleApplications;
};
IMAGESAVE_API Counters& GetCounters();
inline void CountEditWrite() { ++GetCounters().editWrites; }
inline void CountHandlerRun() { ++GetCounters().handlerRuns; }
inline void CountRuleApplication() { ++GetCounters().ruleApplications; }
#else
inline void CountEditWrite() {}
inline void CountHandlerRun() {}
inline void CountRuleApplication() {}
#endif

// ---- File name field and file buffer (file-type changes, file name acceptance) -------------
// The explorer-style common dialog's file name combo box (cmb13) among the controls of the parent
// of `dlg`; NULL when there is none. Today's explorer-style dialog holds the name there, not in
// edt1.
CWnd* FileNameCombo(const CWnd& dlg);
// Selects the whole text of a combo box's edit: CB_SETEDITSEL (0, -1). An extended combo box
// (ComboBoxEx32, the kind the explorer-style dialog uses) ignores that message and keeps its edit
// as a window of its own; that edit is selected with EM_SETSEL (0, -1) as well.
void SelectAllInCombo(CWnd* combo);
// The field that holds the typed name: edt1 of the dialog or its parent; in the explorer style
// (`explorer`) without one, cmb13. `*combo` tells which (may be NULL). NULL when neither exists.
CWnd* NameEntry(const CWnd& dlg, bool explorer, bool* combo);
// Focuses the name field and selects its whole text (the combo box's edit as in
// SelectAllInCombo).
void FocusAndSelectAll(CWnd* field, bool combo);
// Puts the caret at the start of the name field's text, nothing selected (the combo box's edit
// as in SelectAllInCombo).
void CaretToStart(CWnd* field, bool combo);
// Limits the name field to `bytes` (at least 1): EM_LIMITTEXT to edt1; CB_LIMITTEXT to the combo
// box cmb13 and EM_LIMITTEXT to its edit, which the extended combo box keeps as a window of its
// own. A paste is cut to the limit, a typed character past it refused; text already in the field
// stays.
void LimitNameField(CWnd* field, bool combo, int bytes);
// The folder that a name typed without one is joined to: in the explorer style (`explorer`) the
// common dialog's current folder (CDM_GETFOLDERPATH to the parent of `dlg`); in the old style the
// process's current folder, which that dialog makes the folder it shows. "" when unknown.
std::string CurrentFolder(const CWnd& dlg, bool explorer);
// Whether `path` names an existing file (not a folder).
bool FileExists(const char* path);
// Copies `text` into `buffer` of `size` bytes, cut to at most size - 1 bytes on a character
// boundary of the active code page and ended by a NUL. Nothing for a NULL buffer or a size below 1.
void CopyCut(char* buffer, const char* text, int size);

}  // namespace hostops

#endif  // IMAGESAVE_HOSTOPS_H
