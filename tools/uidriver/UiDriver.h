// UI driver for tests of the common file dialog: runs a script of user actions inside the
// dialog's own modal loop, against the real windows, as a person would act.
//
//   uidriver::Script s;
//   s.SetFileName("photo").ChooseType(1).AnswerBoxes({IDOK}).Confirm();
//   s.Start();
//   dlg.DoModal();                      // or GetSaveFileNameA(&ofn), or IFileDialog::Show
//   EXPECT_FALSE(s.Failed()) << s.FailReason();
//
// Controls are named by their ids (the template's and the common dialog's), or, as a user finds
// them, by their texts (in UTF-8, as shown, without the '&' of a mnemonic): an edit box or a
// combo box by the text control right before it, a button by its own text
// (ReplaceIn("Image Width:", "800"), ClickButton("Compressed"),
// ChooseItem("Color Depth:", "True Color (24 bit)")). The modern dialog's custom controls
// (IFileDialogCustomize) have ids of the platform's own, so they are found by their texts only.
//
// A thread timer (SetTimer(NULL, ...)) runs one step per tick (about 10 ms) on the thread that
// starts the script; it fires inside the dialog's modal loop. A CBT hook records every message
// box of the thread and answers it. Only one script drives a thread at a time: Start() makes the
// new script the driving one and leaves the one before it inert.
//
// A script fails (Failed(), FailReason()) when
// - an action meets a control that is missing, hidden or disabled (a person could not use it),
//   or an argument the control cannot take (a file type that the list lacks, ...);
// - a Do() step throws;
// - the dialog closes before all steps ran, or never appears;
// - the time bound of Start(), counted from the dialog's appearance, passes: the driver then cancels the open message boxes and the
//   dialog, so that DoModal returns.
// After a failure no further step runs and the dialog is cancelled.
// UIDRIVER_TRACE=1 in the environment logs the steps, the message boxes and failures to stderr.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace uidriver {

// The style of the common dialog, detected when it appears: the explorer style and the old style
// of GetSaveFileName, or the modern dialog of IFileDialog::Show (the item dialog: no template
// child; its file list is an explorer browser control, its custom controls windows inside it).
enum class Style { Explorer, Old, Modern };

struct MessageBoxRecord {
    std::string text;     // the box's message (the static 0xFFFF)
    std::string caption;  // its window title
    std::wstring wideText, wideCaption;  // the same in UTF-16, exact in any language
    bool hasOk = false;
    bool hasCancel = false;
    bool hasIcon = false;
    HICON icon = nullptr;   // the icon it shows (a system icon: LoadIcon(NULL, IDI_WARNING), ...)
    int defaultButton = 0;  // the button Enter presses: the one it focuses first; 0 for none
    HWND owner =
        nullptr;  // GW_OWNER of the box (a top-level window: the system never owns by a child)
    bool dialogEnabled = false;  // the common dialog still took input while the box was up
    int answer = 0;              // the button the driver pressed (IDOK, IDCANCEL, ...)
    bool unexpected = false;     // no answer was queued for it, or the queued one had no button
};

// The edit that takes the keyboard for a control: the control itself, or the edit of a combo box
// (also of the explorer style's ComboBoxEx32 file name field); NULL for any other control.
HWND EditOf(HWND w);

// The lParam of WM_KEYDOWN (`up` false) or WM_KEYUP for the virtual key: repeat count 1, its scan
// code, the extended-key bit for the navigation keys.
LPARAM KeyLParam(UINT vk, bool up);

class Script {
public:
    Script();
    ~Script();  // stops the timer and unhooks
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // ---- actions, queued; each runs when the one before it has finished, all on the UI thread ----
    // Focuses the control and sends WM_CHAR per byte (to a combo box's edit), so that the text limit
    // and ES_LOWERCASE apply; a double-byte character of the active code page goes as one
    // character. Typing at the caret: what is selected is replaced.
    Script& Type(int id, const std::string& chars);
    // Selects the whole text (EM_SETSEL 0, -1), then types; "" deletes the text (the Delete key).
    Script& Replace(int id, const std::string& chars);
    // Focuses the control (a combo box: its edit), selects the whole text and puts `text` in its
    // place as a paste from the clipboard does (EM_REPLACESEL, undoable): the edit's text limit
    // cuts what is pasted, and no keystroke is sent.
    Script& Paste(int id, const std::string& text);
    // Focuses the control, then WM_KEYDOWN and WM_KEYUP of the virtual key (to a combo box's edit).
    Script& Key(int id, UINT vk);
    // Presses the key (with Shift held when `shift`) on the window that has the focus as the
    // keyboard does: WM_KEYDOWN and WM_KEYUP through the thread's queue, so that the dialog's own
    // loop hands them to the dialog manager (IsDialogMessage: Tab and Shift+Tab move the focus,
    // the arrows too unless the focused control takes them). The next step runs once they are
    // handled.
    Script& Press(UINT vk, bool shift = false);
    // Presses Alt with the letter, the same way: the dialog manager takes the focus to the control
    // whose text has that mnemonic ('&' before the letter), a button it also clicks; a label hands
    // the focus to the control after it.
    Script& Mnemonic(char letter);
    // BM_CLICK: automatic radio buttons and check boxes behave as on a mouse click.
    Script& Click(int id);
    // Grabs the thumb of a trackbar (which must be at fromPos; a negative fromPos takes it where it
    // is), moves the mouse toward toPos, releases it. Real mouse messages in the trackbar's client
    // coordinates, so the trackbar sends TB_THUMBTRACK, TB_THUMBPOSITION and TB_ENDTRACK itself.
    // The thumb ends at the position nearest to toPos that a mouse can reach (read SliderPos): on a
    // trackbar with fewer pixels than positions (the image dialog's slider, about 78 pixels for
    // 0..100) that can be one next to it. A toPos outside the range is taken as its end.
    Script& DragSlider(int id, int fromPos, int toPos);
    // A mouse click on the channel beside the thumb: right (or below) pages down, left pages up.
    Script& ClickSlider(int id, bool right);
    // Selects entry `index` of the file-type list cmb1 and sends what the dialog of this style acts
    // on: explorer CBN_SELENDOK then CBN_SELCHANGE, as the combo box does; old style and modern
    // dialog CBN_SELCHANGE.
    Script& ChooseType(int index);
    // Replaces the text of the file name field: explorer cmb13 (1148), else edt1 (1152); old and
    // modern edt1. The wide form types UTF-16 characters (WM_CHAR to the Unicode window), so a
    // name outside the active code page arrives exact.
    Script& SetFileName(const std::string& name);
    Script& SetFileName(const std::wstring& name);
    Script& Confirm();  // clicks the common dialog's own OK button (IDOK: "Save" in the modern one)
    Script& Cancel();   // clicks its IDCANCEL button

    // ---- actions on controls found by their texts (see the readers below) ----
    // Types at the caret into the edit box right after the text `label`, as Type() does.
    Script& TypeInto(const std::string& label, const std::string& chars);
    Script& TypeInto(const std::string& label, const std::wstring& chars);
    // Replaces the whole text of that edit box, as Replace() does.
    Script& ReplaceIn(const std::string& label, const std::string& chars);
    Script& ReplaceIn(const std::string& label, const std::wstring& chars);
    // BM_CLICK on the button (push, check or radio button) that shows `text`.
    Script& ClickButton(const std::string& text);
    // Selects the item that shows `itemText` in the combo box right after the text `label` and
    // sends what a choice with the mouse sends (CBN_SELENDOK, then CBN_SELCHANGE).
    Script& ChooseItem(const std::string& label, const std::string& itemText);
    // Answers for the next message boxes, in order (IDOK, IDCANCEL, ...); appended when the step
    // runs. A box without a queued answer is answered IDCANCEL and recorded as unexpected.
    Script& AnswerBoxes(std::vector<int> answers);
    // Any check or action at this point (GoogleTest EXPECTs are fine).
    Script& Do(std::function<void(Script&)> step);
    Script& Wait(int ms);

    // Starts the timer and the hook; call it right before DoModal. The first step runs once the
    // dialog is shown and initialised. timeoutMs counts from then (a cold start of the dialog,
    // which can take long on a busy machine, is not the script's time): after it the dialog is
    // cancelled and Failed() is true. A dialog that does not appear within kAppearBoundMs fails too.
    static constexpr int kAppearBoundMs = 60000;
    void Start(int timeoutMs = 60000);

    // After DoModal has returned, Failed() is also true when not all steps ran.
    bool Failed() const;
    std::string FailReason() const;
    bool Finished() const;                               // all steps ran
    const std::vector<MessageBoxRecord>& Boxes() const;  // every message box seen, in order
    int UnexpectedBoxes() const;                         // how many of them had no queued answer

    // ---- readers, valid inside Do() steps: an id is looked up in the template child first, then
    // in the common dialog; absent controls read as -1, "" or false, except for IsEnabled, which
    // fails the script on a control that is missing ----
    HWND Dialog() const;  // the common dialog (top-level #32770)
    HWND Child()
        const;  // the explorer-style child made from the template (== Dialog() in the old style)
    Style GetStyle() const;
    HWND Find(int id) const;  // NULL when absent
    bool Exists(int id) const;
    bool IsEnabled(int id);
    bool IsVisible(int id) const;    // the WS_VISIBLE style bit
    int Checked(int id) const;       // BM_GETCHECK
    std::string Text(int id) const;  // a combo box: the text of its edit
    int SliderPos(int id) const;
    int ComboSel(int id) const;
    std::string ComboText(int id, int index) const;
    int TextLimit(int id) const;  // EM_GETLIMITTEXT of the edit (a combo box: its edit)
    // The file name field of the common dialog (cmb13 or edt1), NULL when absent.
    HWND FileNameField() const;
    // The Tab cycle as the dialog manager walks it (GetNextDlgTabItem over the common dialog): the
    // control that Tab (Shift+Tab with `backward`) moves the focus to from `from`, then the one
    // after it, until the walk is back at `from`, which ends the list. A walk that comes back to
    // another control first ends there; NULL or a window outside the dialog gives an empty list.
    std::vector<HWND> TabCycle(HWND from, bool backward) const;

    // ---- lookups by text, valid inside Do() steps. The dialog's controls (static texts, edits,
    // buttons, combo boxes, list boxes, trackbars) are taken in the order of its window tree (its
    // tab order), hidden and disabled ones too; a text is compared as it shows, without the '&'
    // of a mnemonic. NULL when there is none (the first one when several match) ----
    HWND Label(const std::string& text) const;      // the static text control that shows `text`
    HWND EditBox(const std::string& label) const;   // the edit right after that static text
    HWND ComboBox(const std::string& label) const;  // the combo box right after it
    HWND Button(const std::string& text) const;     // the button that shows `text`
    // Readers of such a window, as the user sees it (NULL reads as false, -1, "" or no items).
    bool IsEnabled(HWND w) const;  // it and every parent up to the dialog take input
    bool IsVisible(HWND w) const;  // it and every parent are shown (IsWindowVisible)
    int Checked(HWND w) const;     // BM_GETCHECK
    std::string Text(HWND w) const;
    std::wstring WideText(HWND w) const;
    std::vector<std::string> ComboItems(HWND w) const;  // the items of a combo box, in order
    std::string ComboSelText(HWND w) const;             // its selected item; "" when none

private:
    struct Step {
        std::string what;
        std::function<bool(Script&)> run;  // true when the step has finished
        bool traced = false;
    };

    Script& Add(std::string what, std::function<bool(Script&)> run);
    // Queues a click on the common dialog's button `id` (OK, Cancel), named `label` in failures.
    Script& PressButton(int id, const char* action, const char* label);
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    static LRESULT CALLBACK OnCbt(int code, WPARAM wp, LPARAM lp);
    void Tick();
    bool LookForDialog();
    void CheckTimeout();
    void Fail(const std::string& reason);
    void Abort();
    void Escalate();
    void Stop();
    void OnActivate(HWND w);
    void OnDestroy(HWND w);
    void OnFocus(HWND w);
    // The control for an action: found, visible and enabled, else the script fails.
    HWND Usable(int id, const char* action);
    bool UsableWindow(HWND w, const std::string& name, const char* action);
    bool TypeKeys(HWND field, const std::string& chars, bool replace, const std::string& name);
    bool TypeKeys(HWND field, const std::wstring& chars, bool replace, const std::string& name);
    // TypeInto and ReplaceIn: the keys typed into the edit box after the text `label`.
    template <class Chars>
    Script& TypeByLabel(const char* verb, const std::string& label, const Chars& chars,
                        bool replace);
    // The window that takes the keys for `field`, focused; with `replace` its text selected (and
    // deleted when `empty`). NULL, and the script failed, when a replace finds no edit.
    HWND KeyTarget(HWND field, bool replace, bool empty, const std::string& name);
    // The control after the static text `label` that is of the class `cls`, for an action: found,
    // visible and enabled, else the script fails.
    HWND UsableByLabel(const std::string& label, const char* cls, const char* kind,
                       const std::string& action);
    HWND Labelled(const std::string& label, const char* cls) const;
    bool DoDrag(HWND tb, int fromPos, int toPos);
    bool DoPageClick(HWND tb, bool right);

    std::deque<Step> steps_;  // a deque: a Do() step may queue more steps while it runs
    size_t next_ = 0;
    bool inStep_ = false;
    bool inTick_ = false;

    std::vector<MessageBoxRecord> boxes_;
    std::vector<int> answers_;    // queued answers not yet used
    std::vector<HWND> answered_;  // boxes already answered and still alive
    std::vector<HWND> boxWindows_;  // the window of each record of boxes_
    HWND focusing_ = nullptr;       // the window the focus goes to (HCBT_SETFOCUS), as it goes

    HWND dialog_ = nullptr;
    HWND child_ = nullptr;
    Style style_ = Style::Explorer;
    int readyWaitTicks_ = 0;  // ticks seen with an explorer dialog that has no child yet
    bool dialogClosed_ = false;

    bool started_ = false;
    bool stopped_ = false;
    UINT_PTR timer_ = 0;
    HHOOK hook_ = nullptr;
    DWORD thread_ = 0;
    DWORD startTick_ = 0;
    DWORD timeoutMs_ = 0;
    DWORD abortTick_ = 0;
    bool aborting_ = false;
    bool escalated_ = false;

    bool failed_ = false;
    std::string reason_;
};

}  // namespace uidriver
