// Random user sessions on the real dialog. A session is a seeded run of a few thousand user
// actions over a series of dialogs: keystrokes (digits, letters, signs, Backspace) into the size
// and percentage edits, clicks on the depth buttons, Compressed and Transparent, slider keys,
// clicks beside the thumb and drags, file-type changes, and confirmations (with the large-image
// warning answered either way) or cancellations. When a dialog closes the session opens the next
// one, with other host data, until all its actions have run.
//
// After every action the dialog must hold what the user and the rules made of it: the percentage
// within 0 to 100, the percentage edit, the slider and the option agreeing, no size-edit guard
// left set, the stored size the one the edits last accepted, and the attribute controls as the
// file-type rule gives them for the current code and the states the rules started from. Every run of the rules is watched
// (whatever started it: a click, a type change, a notification), and the runs that an action
// starts are checked against the states the action should have left. After an accepted name the
// depth that GetBitDepth gives is one the dialog showed checked and enabled, and when a dialog
// closes, the accessors must give what the session saw. A control of the template that the
// window lacks fails the checks that read it.
//
// Each class's actions are run as kParts sessions of seeds of their own, so that the parts can run
// side by side (one ctest entry per shard).
// Replay: IMAGESAVE_SESSION_SEED=<seed> runs that seed, IMAGESAVE_SESSION_ACTIONS=<n> sets the
// number of actions per session. A failure names the seed, the dialog, the action and the
// command line that replays it.
#include <ImageSaveExt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "DialogTestSupport.h"
#include "FileTypeRuleTable.h"
#include "SessionDraw.h"
#include "SessionSupport.h"

namespace {

using sessions::Screen;
using uidriver::Script;

constexpr int kDefaultActions = 3000;       // per class, style and build, for CImageSaveExt
constexpr int kDefaultPlainActions = 3000;  // the same for CImageSave
constexpr int kParts = 4;                   // sessions per class, each of a quarter of the actions
constexpr int kActionsPerStep = 40;         // actions run in one step of the driver
constexpr int kDialogBoundMs = 90000;       // a dialog of a session never stays open longer
constexpr long long kTextLimit = 4;         // what the rules allow a size edit to take

// The dialog classes with every run of the file-type rules reported, with the states before and
// after it.
template <class Base>
class Observed : public dialogtest::Exposed<Base> {
public:
    using dialogtest::Exposed<Base>::Exposed;
    std::function<void(const Screen&, const Screen&)> onRules;
    bool extended = false;  // the template with the percentage and Transparent

protected:
    void UpdateEnabling() override {
        HWND w = this->m_hWnd;
        if (!onRules || w == NULL || !::IsWindow(w)) {
            Base::UpdateEnabling();
            return;
        }
        const Screen before = sessions::ReadScreen(w, extended);
        Base::UpdateEnabling();
        onRules(before, sessions::ReadScreen(w, extended));
    }
};

using ObservedExt = Observed<CImageSaveExt>;
using ObservedPlain = Observed<CImageSave>;

// The sessions' generator and their choice of the next action (tests/kit).
using sessions::Choice;
using sessions::Rng;

// The filter lists the host offers, with the extension part of each pattern and whether the list
// names GIF, AVI or JPEG (the templates with the percentage and Transparent).
struct FilterChoice {
    const char* list;
    std::vector<std::string> extensions;
    bool extended;
};

const FilterChoice& PickFilters(Rng& rng) {
    static const FilterChoice choices[] = {
        {dialogtest::kManyTypes,
         {".t0", ".t1", ".t2", ".t3", ".t4", ".t5", ".t6", ".t7", ".t8", ".t9", ".t10", ".t11",
          ".gif"},
         true},
        {dialogtest::kBmpJpg, {".bmp", ".jpg"}, true},
        {dialogtest::kBmpTga, {".bmp", ".tga"}, false},
        {"JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|PNG (*.png)|*.png||",
         {".jpg", ".gif", ".png"},
         true},
        {dialogtest::kJpgOnly, {".jpg"}, true},
    };
    return rng.Pick(choices);
}

// The attribute controls as the rules leave them, from the states they started with: the plain
// variant's rule, or the result table of the file-type rule. Every control of the template is there.
Screen AfterRules(bool plain, bool hasCode, int code, const Screen& before) {
    Screen e = before;
    e.missing.clear();
    const bool active = hasCode && code != 0;
    if (plain) {
        for (bool& b : e.sizeEnabled) b = false;
        for (bool& b : e.enabled) b = active;
        if (e.hasPercent) {
            for (bool& b : e.percentEnabled) b = active;
        }
        // A type with depths has one checked: with none, the deepest.
        if (active && !e.checked[0] && !e.checked[1] && !e.checked[2] && !e.checked[3])
            e.checked[3] = true;
        return e;
    }
    const ruletable::Expected r = ruletable::Expect(hasCode, code, before.checked);
    for (bool& b : e.sizeEnabled) b = r.sizeEnabled;
    for (int i = 0; i < ruletable::kButtons; ++i) {
        e.enabled[i] = r.enabled[i];
        e.checked[i] = r.checked[i];
    }
    if (e.hasPercent) {
        for (int i = 0; i < 4; ++i) e.percentVisible[i] = e.percentEnabled[i] = r.groupOn;
    }
    if (e.hasTransparent) e.transparentEnabled = r.transparent;
    return e;
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (v == NULL || *v == '\0') return fallback;
    return static_cast<int>(std::strtoul(v, NULL, 0));
}

// The running test's full name, for a --gtest_filter that runs it alone.
std::string TestName() {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    return t ? std::string(t->test_suite_name()) + "." + t->name() : std::string("*");
}

// One session over dialogs of class Dlg.
template <class Dlg>
class Session {
public:
    static constexpr bool kPlain = std::is_base_of<CImageSave, Dlg>::value;

    Session(unsigned seed, int actions)
        : m_seed(seed),
          m_rng{seed * 2654435761ULL + 1},
          m_total(actions),
          m_folder(sessions::ScratchFolder()) {}

    void Run() {
        while (m_done < m_total && !::testing::Test::HasFailure()) OpenDialog();
        std::printf(
            "session seed %u (%s, %s style): %d actions over %d dialogs, %d runs of the "
            "rules, %d confirmations (%d kept open by the warning), %d boxes\n",
            m_seed, kPlain ? "CImageSave" : "CImageSaveExt",
            dialogtest::ExplorerStyle() ? "explorer" : "old", m_done, m_dialogs, m_ruleRuns,
            m_confirms, m_keptOpen, m_boxes);
    }

private:
    // What the session expects the dialog to hold.
    struct Model {
        int filter = 0;
        int width = 0, height = 0;
        int depth = 0;
        int flag = 0;
        int percent = 0;
        int slider = 0;
        int transparent = 0;
        Screen screen;
    };

    // ---- One dialog ----------------------------------------------------------------------------

    void OpenDialog() {
        ++m_dialogs;
        const FilterChoice& filters = PickFilters(m_rng);
        m_entries = static_cast<int>(filters.extensions.size());
        m_extensions = filters.extensions;
        m_codes.clear();
        m_hasTable = !m_rng.Chance(10);
        if (m_hasTable) {
            static const int codes[] = {0, 1, 2, 2, 3, 3, 4, 6, 6, 7, 8, 8, 8, 8, 8, 9, 10, 11, -1};
            for (int i = 0; i < m_entries; ++i) m_codes.push_back(m_rng.Pick(codes));
        }
        std::string file;
        const int nameKind = m_rng.Below(10);
        if (nameKind < 7) {
            file = "photo" + filters.extensions[static_cast<size_t>(m_rng.Below(m_entries))];
        } else if (nameKind < 9) {
            file = "photo";
        }
        int width = 640, height = 480;
        switch (m_rng.Below(10)) {
        case 0:
            width = height = 1;
            break;
        case 1:
            width = height = 9999;
            break;
        case 2:
            width = 3001;
            height = 2999;
            break;
        case 3:
        case 4:
        case 5:
            width = 1 + m_rng.Below(9999);
            height = 1 + m_rng.Below(9999);
            break;
        default:
            break;
        }
        static const int depths[] = {8, 16, 24, 32, 8, 16, 24, 32, 12};
        const int depth = m_rng.Pick(depths);
        static const int flags[] = {0, 0, 1, 1, 1, 5};
        const int flag = m_rng.Pick(flags);
        static const unsigned aspects[][2] = {{0, 0},  {0, 0}, {4, 3}, {4, 3}, {16, 9},
                                              {3, 13}, {0, 9}, {5, 0}, {1, 1}, {7, 5}};
        const unsigned* aspect = m_rng.Pick(aspects);
        m_aspectX = aspect[0];
        m_aspectY = aspect[1];
        static const unsigned limits[][2] = {{3000, 3000}, {3000, 3000}, {3000, 3000},
                                             {0, 0},       {0, 100},     {5000, 200}};
        const unsigned* limit = m_rng.Pick(limits);
        m_maxWidth = limit[0];
        m_maxHeight = limit[1];
        const int transparent = m_rng.Below(2);
        const bool hideTransparent = m_rng.Chance(10);

        Dlg dlg(width, height, depth, flag, NULL, file.empty() ? NULL : file.c_str(),
                OFN_HIDEREADONLY, filters.list, m_hasTable ? m_codes.data() : NULL);
        dlg.SetAspectRatioFilter(m_aspectX, m_aspectY);
        dlg.SetMaxSize(m_maxWidth, m_maxHeight);
        dlg.SetTransparent(transparent);
        dlg.HideTransparent(hideTransparent);
        dlg.extended = filters.extended;
        m_extended = filters.extended;
        dlg.m_ofn.lpstrInitialDir = m_folder.c_str();

        m_dlg = &dlg;
        m_ready = false;
        m_host = {width, height, depth, flag, transparent};
        m_initialFilter = 0;
        if (!file.empty()) {
            const std::string ext =
                file.substr(file.find('.') == std::string::npos ? file.size() : file.find('.'));
            for (int i = 1; i < m_entries; ++i) {
                if (filters.extensions[static_cast<size_t>(i)] == ext) {
                    m_initialFilter = i;
                    break;
                }
            }
        }
        m_runsThisDialog = 0;
        m_expectResult = IDCANCEL;
        m_expectPath.clear();
        m_expectBoxes = 0;
        m_acceptedCode = false;
        dlg.onRules = [this](const Screen& before, const Screen& after) { OnRules(before, after); };

        Script script;
        script.Do([this](Script& s) { Step(s); });
        script.Start(kDialogBoundMs);
        const int result = dlg.DoModal();
        dlg.onRules = nullptr;

        EXPECT_FALSE(script.Failed()) << Where() << script.FailReason();
        EXPECT_EQ(result, m_expectResult) << Where();
        EXPECT_EQ(script.UnexpectedBoxes(), 0) << Where();
        EXPECT_EQ(script.Boxes().size(), m_expectBoxes) << Where();
        m_boxes += static_cast<int>(script.Boxes().size());
        if (m_ready) CheckAccessors(result);
        m_dlg = NULL;
    }

    // The accessors after the modal run: what the session saw last.
    void CheckAccessors(int result) {
        Dlg& dlg = *m_dlg;
        const CSize& size = dlg.GetImageSize();
        EXPECT_EQ(size.cx, m_model.width) << Where();
        EXPECT_EQ(size.cy, m_model.height) << Where();
        EXPECT_EQ(dlg.GetBitDepth(), m_model.depth) << Where();
        EXPECT_EQ(dlg.GetCompressPercent(), m_model.percent) << Where();
        int code = 0;
        const bool hasCode = Code(m_model.filter, &code);
        const int compress =
            m_model.flag == 0 ? 0 : (hasCode && code == 8 ? m_model.percent : m_model.flag);
        EXPECT_EQ(dlg.GetImageCompress(), compress) << Where();
        EXPECT_EQ(dlg.GetTransparent(), m_model.transparent) << Where();
        EXPECT_EQ(dlg.GetSelectedFileType(), hasCode ? code : -1) << Where();
        if (result == IDOK && m_acceptedCode) {
            // The depth the library hands over is one the type allows: a checked, enabled button.
            const int depth = dlg.GetBitDepth();
            bool found = false;
            for (int i = 0; i < 4; ++i) {
                found = found || (depth == dialogtest::kDepthBits[i] &&
                                  m_acceptedScreen.checked[i] && m_acceptedScreen.enabled[i]);
            }
            EXPECT_TRUE(found) << Where() << "GetBitDepth gives " << depth
                               << ", not a checked, enabled depth of "
                               << m_acceptedScreen.Describe();
        }
        if (result == IDOK) {
            EXPECT_TRUE(dialogtest::SamePath(std::string(dlg.GetPathName()), m_expectPath))
                << Where() << dlg.GetPathName() << " instead of " << m_expectPath;
        }
    }

    // ---- Steps of the driver ------------------------------------------------------------------

    void Step(Script& s) {
        if (!m_ready) {
            StartModel(s);
            m_ready = true;
        }
        for (int k = 0; k < kActionsPerStep; ++k) {
            if (::testing::Test::HasFailure() || m_done >= m_total) {
                m_action = "cancel (session over)";
                s.Cancel();
                return;
            }
            if (!Act(s)) return;
        }
        s.Do([this](Script& next) { Step(next); });
    }

    // Takes the state the dialog opened with, checked against the host's data.
    void StartModel(Script& s) {
        Dlg& dlg = *m_dlg;
        m_action = "opening";
        EXPECT_GE(m_runsThisDialog, 1) << Where() << "the rules ran at initialisation";
        EXPECT_EQ(dlg.m_nFilterIndex, m_initialFilter) << Where();
        EXPECT_EQ(dlg.m_nBitDepth, m_host.depth) << Where();
        EXPECT_EQ(dlg.m_nCompressPercent, 100) << Where();
        const Screen now = sessions::ReadScreen(W(), m_extended);
        EXPECT_EQ(now.missing, "") << Where() << "controls the template lacks";
        EXPECT_EQ(now, m_lastAfter) << Where() << now.Describe() << " / " << m_lastAfter.Describe();
        if (dlg.m_bCompressed != m_host.flag) {
            EXPECT_EQ(dlg.m_bCompressed, 0) << Where();
            EXPECT_FALSE(now.checked[4]) << Where();
        }
        // Opening shows the host's size as it is, whatever the aspect link.
        EXPECT_EQ(dlg.m_nImageWidth, m_host.width) << Where();
        EXPECT_EQ(dlg.m_nImageHeight, m_host.height) << Where();
        if (now.hasTransparent) {
            EXPECT_EQ(dlg.m_bTransparent, m_host.transparent) << Where();
        }

        m_model.filter = dlg.m_nFilterIndex;
        m_model.width = dlg.m_nImageWidth;
        m_model.height = dlg.m_nImageHeight;
        m_model.depth = dlg.m_nBitDepth;
        m_model.flag = dlg.m_bCompressed;
        m_model.percent = dlg.m_nCompressPercent;
        m_model.transparent = dlg.m_bTransparent;
        m_model.slider = Slider() ? SliderPos() : 0;
        m_model.screen = now;
        CheckAll(s);
    }

    // Runs one action (a keystroke sequence counts each key); false when it queued steps of the
    // driver (a confirmation or a cancellation) that this step must leave to run.
    bool Act(Script& s) {
        enum {
            kWidth,
            kHeight,
            kPercent,
            kDepth,
            kCompressed,
            kTransparent,
            kSliderKey,
            kSliderClick,
            kSliderDrag,
            kType,
            kConfirm,
            kCancel
        };
        std::vector<Choice> choices;
        if (Usable(IDC_IMAGE_WIDTH)) choices.push_back({24, kWidth});
        if (Usable(IDC_IMAGE_HEIGHT)) choices.push_back({24, kHeight});
        if (Usable(IDC_COMPRESS_PERCENT)) choices.push_back({28, kPercent});
        for (int i = 0; i < 4; ++i) {
            if (Usable(dialogtest::kButtonIds[i])) choices.push_back({8, kDepth});
        }
        if (Usable(IDC_COMPRESSED)) choices.push_back({16, kCompressed});
        if (Usable(IDC_TRANSPARENT)) choices.push_back({8, kTransparent});
        if (Usable(IDC_COMPRESS_SLIDER)) {
            choices.push_back({14, kSliderKey});
            choices.push_back({6, kSliderClick});
            choices.push_back({8, kSliderDrag});
        }
        choices.push_back({10, kType});
        // About one action in fifty ends the dialog, or tries to.
        const int kind = sessions::DrawAction(m_rng, choices, 14, kConfirm, 5, kCancel);

        switch (kind) {
        case kWidth:
            TypeSize(s, IDC_IMAGE_WIDTH);
            return true;
        case kHeight:
            TypeSize(s, IDC_IMAGE_HEIGHT);
            return true;
        case kPercent:
            TypePercent(s);
            return true;
        case kDepth: {
            std::vector<int> usable;
            for (int i = 0; i < 4; ++i) {
                if (Usable(dialogtest::kButtonIds[i])) usable.push_back(i);
            }
            ClickDepth(s,
                       usable[static_cast<size_t>(m_rng.Below(static_cast<int>(usable.size())))]);
            return true;
        }
        case kCompressed:
            ClickCompressed(s);
            return true;
        case kTransparent:
            ClickTransparent(s);
            return true;
        case kSliderKey:
            SliderKey(s);
            return true;
        case kSliderClick:
            SliderClick(s);
            return true;
        case kSliderDrag:
            SliderDrag(s);
            return true;
        case kType:
            ChooseType(s);
            return true;
        case kConfirm:
            Confirm(s);
            return false;
        default:
            Begin("cancel");
            m_expectResult = IDCANCEL;
            s.Cancel();
            ++m_done;
            return false;
        }
    }

    // ---- Actions --------------------------------------------------------------------------------

    void Begin(const std::string& what) {
        m_action = what;
        m_log.push_back(what);
        if (m_log.size() > 12) m_log.pop_front();
        m_runs.clear();
    }

    // Ends an action: the loop's pending work runs (paints may run the rules again), then every
    // invariant is checked.
    void End(Script& s) {
        ++m_done;
        sessions::Pump();
        CheckAll(s);
    }

    // A few keystrokes into a size edit, sometimes over its whole text; each is checked against
    // what the edit's handler makes of the text it then holds.
    void TypeSize(Script& s, int id) {
        HWND edit = Item(id);
        if (m_rng.Chance(30)) {
            ::SetFocus(edit);
            ::SendMessageA(edit, EM_SETSEL, 0, -1);
        }
        const int keys = 1 + m_rng.Below(4);
        for (int k = 0; k < keys && !::testing::Test::HasFailure() && Usable(id); ++k) {
            TypeSizeKey(s, id, RandomKey());
        }
    }

    char RandomKey() {
        const int r = m_rng.Below(100);
        if (r < 70) return static_cast<char>('0' + m_rng.Below(10));
        if (r < 78) return m_rng.Chance(50) ? 'a' : 'X';
        if (r < 86) return '-';
        if (r < 90) return '+';
        return '\b';
    }

    // The number an edit's text stands for when the platform reads it as a signed number: the
    // decimal number at its start, with a sign; 0 for a text that does not start with one.
    static int TextNumber(const std::string& text) {
        int value = 0;
        return sessions::ReadLeadingInt(text, &value) ? value : 0;
    }

    static std::string KeyName(char c) {
        return c == '\b' ? std::string("Backspace") : std::string(1, c);
    }

    // The text an edit holds after the key, and whether the edit reports a change for it.
    static bool EditAfterKey(HWND edit, char c, std::string* text) {
        const std::string before = sessions::TextOf(edit);
        DWORD start = 0, end = 0;
        ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        start = std::min<DWORD>(start, static_cast<DWORD>(before.size()));
        end = std::min<DWORD>(std::max(start, end), static_cast<DWORD>(before.size()));
        const size_t limit = static_cast<size_t>(::SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
        if (c == '\b') {
            if (start != end) {
                *text = before.substr(0, start) + before.substr(end);
                return true;
            }
            if (start == 0) return false;
            *text = before.substr(0, start - 1) + before.substr(start);
            return true;
        }
        std::string after = before.substr(0, start) + c + before.substr(end);
        // A key the text limit refuses leaves the text, and the edit still reports a change.
        *text = after.size() > limit ? before : after;
        return true;
    }

    void TypeSizeKey(Script& s, int id, char c) {
        const bool width = id == IDC_IMAGE_WIDTH;
        HWND edit = Item(id);
        HWND partnerEdit = Item(width ? IDC_IMAGE_HEIGHT : IDC_IMAGE_WIDTH);
        Begin(std::string("key ") + KeyName(c) + " in the " + (width ? "width" : "height") + " \"" +
              sessions::TextOf(edit) + "\"");
        ::SetFocus(edit);
        const std::string before = sessions::TextOf(edit);
        std::string typed;
        const bool changes = EditAfterKey(edit, c, &typed);
        int& stored = width ? m_model.width : m_model.height;
        int& other = width ? m_model.height : m_model.width;
        std::string expectText = changes ? typed : before;
        std::string expectPartner = sessions::TextOf(partnerEdit);
        ::SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);

        if (changes) {
            int value = 0;
            if (sessions::ReadLeadingInt(typed, &value) && value >= 1) {
                stored = value;
                if (m_aspectX != 0) {
                    const int p = width ? sessions::Partner(m_aspectY, m_aspectX, value)
                                        : sessions::Partner(m_aspectX, m_aspectY, value);
                    if (p >= 1) {
                        other = p;
                        expectPartner = std::to_string(p);
                    } else {
                        expectPartner = std::to_string(other >= 1 ? other : p);
                    }
                }
            } else if (stored >= 1) {
                expectText = std::to_string(stored);  // refused: the last accepted value is back
            }
        }
        EXPECT_EQ(sessions::TextOf(edit), expectText)
            << Where() << "typed text \"" << typed << "\"";
        EXPECT_EQ(sessions::TextOf(partnerEdit), expectPartner) << Where();
        EXPECT_TRUE(m_runs.empty()) << Where() << "typing runs no rules";
        End(s);
    }

    void TypePercent(Script& s) {
        HWND edit = Item(IDC_COMPRESS_PERCENT);
        if (m_rng.Chance(40)) {
            ::SetFocus(edit);
            ::SendMessageA(edit, EM_SETSEL, 0, -1);
        }
        const int keys = 1 + m_rng.Below(4);
        for (int k = 0; k < keys && !::testing::Test::HasFailure() && Usable(IDC_COMPRESS_PERCENT);
             ++k) {
            const char c = RandomKey();
            Begin("key " + KeyName(c) + " in the percentage \"" + sessions::TextOf(edit) + "\"");
            ::SetFocus(edit);
            const std::string before = sessions::TextOf(edit);
            std::string typed;
            const bool changes = EditAfterKey(edit, c, &typed);
            ::SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
            const std::string after = sessions::TextOf(edit);
            if (changes) {
                // The typed text's number, within 0 to 100, is the percentage; a number out of
                // range is written back as 0 or 100, and a text that is no number counts 0 and
                // stays.
                const int number = TextNumber(typed);
                const int percent = sessions::LimitPercent(number);
                const std::string shown = percent == number ? typed : std::to_string(percent);
                EXPECT_EQ(after, shown) << Where() << "typed \"" << typed << "\"";
                m_model.percent = percent;
                if (Slider()) m_model.slider = percent;
            } else {
                EXPECT_EQ(after, before) << Where();
            }
            EXPECT_TRUE(m_runs.empty()) << Where() << "typing runs no rules";
            End(s);
        }
    }

    // The states the rules start from after a click or a type change: what the control itself did,
    // then the redisplay, which checks the depth option's button and Compressed when the flag is
    // set, and unchecks nothing.
    Screen Redisplayed(Screen screen) const {
        for (int i = 0; i < 4; ++i) {
            if (m_model.depth == dialogtest::kDepthBits[i]) screen.checked[i] = true;
        }
        if (m_model.flag != 0) screen.checked[4] = true;
        return screen;
    }

    // A click or type change must have run the rules, first from `expected`, after redisplaying
    // the options.
    void ExpectRulesFrom(const Screen& expected, bool required) {
        if (required) {
            EXPECT_FALSE(m_runs.empty()) << Where() << "the action runs the rules";
        }
        ExpectRunsFrom(expected);
        if (!m_runs.empty() && Slider()) m_model.slider = m_model.percent;  // redisplayed
    }

    // Runs of the rules that a notification started (the trackbar tells its parent when it lets
    // the mouse go) begin from what the controls showed.
    void ExpectRunsFrom(const Screen& expected) {
        if (!m_runs.empty()) {
            EXPECT_EQ(m_runs.front(), expected)
                << Where() << "the rules started from " << m_runs.front().Describe()
                << " instead of " << expected.Describe();
        }
    }

    static bool SameRadioGroup(int a, int b) {
        return dialogtest::ExplorerStyle() || (a == 3) == (b == 3);
    }

    void ClickDepth(Script& s, int index) {
        Begin("click " + std::to_string(dialogtest::kDepthBits[index]) + " bit");
        Screen start = m_model.screen;
        // A click unchecks the other depth buttons of its radio group: all four in the explorer
        // style; 8, 16 and 24 bit in the old style, where 32 bit has a group of its own.
        for (int i = 0; i < 4; ++i) {
            if (SameRadioGroup(i, index)) start.checked[i] = i == index;
        }
        m_model.depth = dialogtest::kDepthBits[index];
        const Screen expected = Redisplayed(start);
        ::SendMessageA(Item(dialogtest::kButtonIds[index]), BM_CLICK, 0, 0);
        ExpectRulesFrom(expected, true);
        End(s);
    }

    void ClickCompressed(Script& s) {
        Begin(std::string("click Compressed ") + (m_model.screen.checked[4] ? "off" : "on"));
        Screen start = m_model.screen;
        start.checked[4] = !start.checked[4];
        m_model.flag = start.checked[4] ? 1 : 0;
        const Screen expected = Redisplayed(start);
        ::SendMessageA(Item(IDC_COMPRESSED), BM_CLICK, 0, 0);
        ExpectRulesFrom(expected, true);
        End(s);
    }

    // Transparent only reads the controls back: its own state and the size edits.
    void ClickTransparent(Script& s) {
        Begin("click Transparent");
        HWND button = Item(IDC_TRANSPARENT);
        const bool was = ::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
        ::SendMessageA(button, BM_CLICK, 0, 0);
        EXPECT_EQ(::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED, !was) << Where();
        m_model.transparent = was ? 0 : 1;
        ReadBackSizes();
        EXPECT_TRUE(m_runs.empty()) << Where() << "Transparent runs no rules";
        End(s);
    }

    void SliderKey(Script& s) {
        static const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_UP,    VK_DOWN,
                                    VK_HOME, VK_END,   VK_PRIOR, VK_NEXT};
        static const char* names[] = {"Left", "Right", "Up",      "Down",
                                      "Home", "End",   "Page Up", "Page Down"};
        const int k = m_rng.Below(8);
        HWND tb = Slider();
        const int from = SliderPos();
        Begin(std::string("slider key ") + names[k] + " at " + std::to_string(from));
        const std::string text = sessions::TextOf(Item(IDC_COMPRESS_PERCENT));
        sessions::PressKey(tb, keys[k]);
        const int pos = SliderPos();
        static const int steps[] = {-1, 1, -1, 1, -1000, 1000, -20, 20};
        const int expected = sessions::LimitPercent(from + steps[k]);
        EXPECT_EQ(pos, expected) << Where();
        m_model.slider = pos;
        TakeSliderPosition(pos, from, text, false);
        EXPECT_TRUE(m_runs.empty()) << Where() << "the slider runs no rules";
        End(s);
    }

    // After a slider key, a click or a drag: the percentage and its edit follow the slider. A thumb that
    // stays where it was reports nothing (a page step at the end of the range); one dragged away
    // and back reports the place it came back to.
    void TakeSliderPosition(int pos, int from, const std::string& text, bool dragged) {
        const int percent = m_dlg->m_nCompressPercent;
        const std::string shown = sessions::TextOf(Item(IDC_COMPRESS_PERCENT));
        if (pos != from || (dragged && percent == pos && shown == std::to_string(pos))) {
            EXPECT_EQ(percent, pos) << Where();
            EXPECT_EQ(shown, std::to_string(pos)) << Where();
            m_model.percent = pos;
        } else {
            EXPECT_EQ(percent, m_model.percent) << Where();
            EXPECT_EQ(shown, text) << Where();
        }
    }

    void SliderClick(Script& s) {
        const bool right = m_rng.Chance(50);
        const int from = SliderPos();
        Begin(std::string("slider click ") + (right ? "right" : "left") + " of " +
              std::to_string(from));
        const Screen shown = m_model.screen;
        const std::string text = sessions::TextOf(Item(IDC_COMPRESS_PERCENT));
        if (!sessions::ClickBesideThumb(Slider(), right)) {
            End(s);
            return;
        }
        const int pos = SliderPos();
        EXPECT_EQ(pos, sessions::LimitPercent(from + (right ? 20 : -20))) << Where();
        m_model.slider = pos;
        TakeSliderPosition(pos, from, text, false);
        ExpectRunsFrom(shown);
        End(s);
    }

    void SliderDrag(Script& s) {
        HWND tb = Slider();
        const int from = SliderPos();
        RECT channel{};
        ::SendMessageA(tb, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        const int span = static_cast<int>(channel.right - channel.left);
        const int dx = m_rng.Below(2 * span + 1) - span;
        const int moves = 1 + m_rng.Below(4);
        Begin("slider drag from " + std::to_string(from) + " by " + std::to_string(dx) + " px");
        const Screen shown = m_model.screen;
        const std::string text = sessions::TextOf(Item(IDC_COMPRESS_PERCENT));
        sessions::DragThumb(tb, dx, moves);
        const int pos = SliderPos();
        if (dx > 0) {
            EXPECT_GE(pos, from) << Where();
        }
        if (dx < 0) {
            EXPECT_LE(pos, from) << Where();
        }
        m_model.slider = pos;
        TakeSliderPosition(pos, from, text, true);
        ExpectRunsFrom(shown);
        End(s);
    }

    void ChooseType(Script& s) {
        HWND list = ::GetDlgItem(s.Dialog(), cmb1);
        if (list == NULL) list = s.Find(cmb1);
        const int count = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
        const int index = m_rng.Below(count > 0 ? count : 1);
        Begin("choose type " + std::to_string(index));
        EXPECT_EQ(count, m_entries) << Where();
        const bool changes = index != m_model.filter;
        m_model.filter = index;
        const Screen expected = Redisplayed(m_model.screen);

        ::SetFocus(list);
        ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        HWND parent = ::GetParent(list);
        const WORD ctl = static_cast<WORD>(::GetDlgCtrlID(list));
        if (s.GetStyle() == uidriver::Style::Explorer) {
            ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(ctl, CBN_SELENDOK),
                           reinterpret_cast<LPARAM>(list));
        }
        ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(ctl, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list));

        ExpectRulesFrom(expected, changes);
        EXPECT_EQ(std::string(m_dlg->m_strFileType), s.ComboText(cmb1, index)) << Where();
        End(s);
    }

    // Names a file in the scratch folder, with blanks the dialog must clean away and an ".img" that
    // is no extension, and confirms; the large-image warning, when the sizes in the edits ask for
    // it, is answered either way.
    void Confirm(Script& s) {
        ++m_confirms;
        int code = 0;
        const bool hasCode = Code(m_model.filter, &code);
        const int width = sessions::EditInt(Item(IDC_IMAGE_WIDTH));
        const int height = sessions::EditInt(Item(IDC_IMAGE_HEIGHT));
        const bool large = (m_maxWidth != 0 && static_cast<unsigned>(width) > m_maxWidth) ||
                           (m_maxHeight != 0 && static_cast<unsigned>(height) > m_maxHeight);
        const bool warns = hasCode && ruletable::SizeChecked(code) && large;
        const int answer = m_rng.Chance(50) ? IDOK : IDCANCEL;
        const bool closes = !(warns && answer == IDCANCEL);
        const std::string name = "s" + std::to_string(m_seed) + "-" + std::to_string(m_dialogs) +
                                 "-" + std::to_string(m_done);
        const std::string before = std::string(static_cast<size_t>(m_rng.Below(3)), ' ');
        const std::string inside = std::string(static_cast<size_t>(m_rng.Below(3)), ' ');
        const std::string typed = m_folder + "\\" + before + name + inside + ".img" +
                                  std::string(static_cast<size_t>(m_rng.Below(3)), ' ');
        Begin("confirm " + std::to_string(width) + " x " + std::to_string(height) + ", code " +
              (hasCode ? std::to_string(code) : std::string("none")) +
              (warns ? (answer == IDOK ? ", warning answered OK" : ", warning answered Cancel")
                     : ""));
        ++m_done;

        // The old-style OK button is the template's own: the options are read back from the
        // controls before the name is looked at. In the explorer style the depth, Compressed and
        // the percentage are read back once the name is accepted. A control that the template
        // lacks leaves its option alone.
        const bool explorer = dialogtest::ExplorerStyle();
        if (!explorer || closes) {
            const Screen& now = m_model.screen;
            m_model.flag = now.checked[4] ? 1 : 0;
            for (int i = 0; i < 4; ++i) {
                if (now.checked[i]) m_model.depth = dialogtest::kDepthBits[i];
            }
            if (now.hasPercent) {
                m_model.percent =
                    sessions::LimitPercent(sessions::EditInt(Item(IDC_COMPRESS_PERCENT)));
            }
        }
        if (!explorer) {
            m_model.width = width;
            m_model.height = height;
        }
        // The buttons as the dialog shows them when the name is confirmed: the depth the host
        // gets afterwards must be one of them that is checked and enabled.
        m_acceptedScreen = sessions::ReadScreen(W(), m_extended);
        m_acceptedCode = closes && hasCode && code != 0;

        const size_t boxes = s.Boxes().size();
        s.SetFileName(typed);
        if (warns) s.AnswerBoxes({answer});
        s.Confirm();
        m_expectBoxes = boxes + (warns ? 1 : 0);
        if (closes) {
            m_expectResult = IDOK;
            // ".img" is no extension of the list: its '.' belongs to the name, the blanks before
            // it stay, and the chosen type's extension follows.
            m_expectPath = m_folder + "\\" + name + inside + ".img" +
                           m_extensions[static_cast<size_t>(m_model.filter)];
            return;
        }
        ++m_keptOpen;
        s.Do([this, boxes](Script& next) {
            m_action = "after the warning answered Cancel";
            EXPECT_EQ(next.Boxes().size(), boxes + 1) << Where();
            if (next.Boxes().size() == boxes + 1) {
                EXPECT_EQ(next.Boxes().back().caption, texts::kResourceWarning) << Where();
                EXPECT_TRUE(next.Boxes().back().hasCancel) << Where();
            }
            EXPECT_TRUE(::IsWindowVisible(next.Dialog())) << Where();
            sessions::Pump();
            CheckAll(next);
            Step(next);
        });
    }

    // ---- Runs of the rules ----------------------------------------------------------------------

    void OnRules(const Screen& before, const Screen& after) {
        ++m_ruleRuns;
        ++m_runsThisDialog;
        m_runs.push_back(before);
        const int index = m_ready ? m_model.filter : m_dlg->m_nFilterIndex;
        int code = 0;
        const bool hasCode = Code(index, &code);
        Screen expected = AfterRules(kPlain, hasCode, code, before);
        if (!kPlain && m_dlg->m_pCtrlParent == NULL) expected = before;  // not initialised yet
        EXPECT_EQ(after, expected)
            << Where() << "rules for " << (hasCode ? "code " + std::to_string(code) : "no code")
            << " from " << before.Describe() << " gave " << after.Describe() << " instead of "
            << expected.Describe();
        if (!kPlain) {
            EXPECT_EQ(static_cast<long long>(
                          ::SendMessageA(Item(IDC_IMAGE_WIDTH), EM_GETLIMITTEXT, 0, 0)),
                      kTextLimit)
                << Where();
            EXPECT_EQ(static_cast<long long>(
                          ::SendMessageA(Item(IDC_IMAGE_HEIGHT), EM_GETLIMITTEXT, 0, 0)),
                      kTextLimit)
                << Where();
        }
        m_lastAfter = after;
        if (!m_ready) return;
        m_model.screen = after;
        if (!kPlain) {
            if (!after.checked[4]) m_model.flag = 0;  // Compressed ended unchecked
            if (after.hasTransparent) {
                // The rules end by reading the controls back.
                m_model.transparent =
                    ::SendMessageA(Item(IDC_TRANSPARENT), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
                ReadBackSizes();
            }
        }
    }

    // The value exchange of the templates with Transparent: a size edit that holds one whole
    // number gives it to the option.
    void ReadBackSizes() {
        if (Item(IDC_TRANSPARENT) == NULL) return;
        int value = 0;
        if (sessions::ReadWholeInt(sessions::TextOf(Item(IDC_IMAGE_WIDTH)), &value))
            m_model.width = value;
        if (sessions::ReadWholeInt(sessions::TextOf(Item(IDC_IMAGE_HEIGHT)), &value))
            m_model.height = value;
    }

    // ---- Invariants -----------------------------------------------------------------------------

    void CheckAll(Script& s) {
        Dlg& dlg = *m_dlg;
        EXPECT_FALSE(dlg.m_bIgnoreSizeEdit) << Where();
        EXPECT_GE(dlg.m_nCompressPercent, 0) << Where();
        EXPECT_LE(dlg.m_nCompressPercent, 100) << Where();
        EXPECT_EQ(dlg.m_nCompressPercent, m_model.percent) << Where();
        // The percentage edit, the slider and the option agree.
        if (HWND percent = Item(IDC_COMPRESS_PERCENT)) {
            EXPECT_EQ(sessions::LimitPercent(sessions::EditInt(percent)), dlg.m_nCompressPercent)
                << Where();
        }
        if (Slider()) {
            const int pos = SliderPos();
            EXPECT_GE(pos, 0) << Where();
            EXPECT_LE(pos, 100) << Where();
            EXPECT_EQ(pos, m_model.slider) << Where();
            EXPECT_EQ(pos, dlg.m_nCompressPercent)
                << Where() << "the slider and the percentage agree";
        }
        EXPECT_EQ(dlg.m_nImageWidth, m_model.width) << Where();
        EXPECT_EQ(dlg.m_nImageHeight, m_model.height) << Where();
        EXPECT_EQ(dlg.m_nBitDepth, m_model.depth) << Where();
        EXPECT_EQ(dlg.m_bCompressed, m_model.flag) << Where();
        const Screen now = sessions::ReadScreen(W(), m_extended);
        EXPECT_EQ(now, m_model.screen)
            << Where() << "shows " << now.Describe() << " instead of " << m_model.screen.Describe();
        EXPECT_EQ(dlg.m_bCompressed != 0, now.checked[4]) << Where();
        if (HWND transparent = Item(IDC_TRANSPARENT)) {
            EXPECT_EQ(dlg.m_bTransparent, m_model.transparent) << Where();
            EXPECT_EQ(::SendMessageA(transparent, BM_GETCHECK, 0, 0) == BST_CHECKED,
                      m_model.transparent != 0)
                << Where();
        }
        EXPECT_EQ(dlg.m_nFilterIndex, m_model.filter) << Where();
        EXPECT_EQ(s.ComboSel(cmb1), m_model.filter) << Where();
        int code = 0;
        const bool hasCode = Code(m_model.filter, &code);
        EXPECT_EQ(dlg.m_nSelectedFileType, hasCode ? code : -1) << Where();
    }

    // ---- Helpers --------------------------------------------------------------------------------

    bool Code(int index, int* code) const {
        if (!m_hasTable || index < 0 || index >= m_entries) return false;
        *code = m_codes[static_cast<size_t>(index)];
        return true;
    }
    HWND W() const { return m_dlg->m_hWnd; }
    HWND Item(int id) const { return ::GetDlgItem(W(), id); }
    bool Usable(int id) const {
        HWND w = Item(id);
        return w != NULL && ::IsWindowVisible(w) && ::IsWindowEnabled(w);
    }
    HWND Slider() const { return Item(IDC_COMPRESS_SLIDER); }
    int SliderPos() const { return static_cast<int>(::SendMessageA(Slider(), TBM_GETPOS, 0, 0)); }

    std::string Where() const {
        std::string w = "\nsession seed " + std::to_string(m_seed) +
                        " (replay: IMAGESAVE_SESSION_SEED=" + std::to_string(m_seed) +
                        " IMAGESAVE_SESSION_ACTIONS=" + std::to_string(m_total) +
                        " with --gtest_filter=" + TestName() + "), dialog " + std::to_string(m_dialogs) + ", action " +
                        std::to_string(m_done + 1) + ": " + m_action + "\n  earlier:";
        for (const std::string& a : m_log) w += "\n    " + a;
        return w + "\n";
    }

    const unsigned m_seed;
    Rng m_rng;
    const int m_total;
    const std::string m_folder;
    int m_done = 0;
    int m_dialogs = 0;
    int m_ruleRuns = 0;
    int m_confirms = 0;
    int m_keptOpen = 0;
    int m_boxes = 0;

    // The dialog that is open and its host data.
    Dlg* m_dlg = NULL;
    std::vector<int> m_codes;
    bool m_hasTable = false;
    bool m_extended = false;
    int m_entries = 0;
    std::vector<std::string> m_extensions;  // of the entries, from their '.'
    int m_initialFilter = 0;
    unsigned m_aspectX = 0, m_aspectY = 0;
    unsigned m_maxWidth = 0, m_maxHeight = 0;
    struct Host {
        int width, height, depth, flag, transparent;
    } m_host = {};

    bool m_ready = false;
    Model m_model;
    Screen m_lastAfter;
    std::vector<Screen> m_runs;  // the states each run of the rules started from, this action
    int m_runsThisDialog = 0;
    int m_expectResult = IDCANCEL;
    std::string m_expectPath;
    size_t m_expectBoxes = 0;
    Screen m_acceptedScreen;      // the buttons when the name that closed the dialog was confirmed
    bool m_acceptedCode = false;  // ... under a type with depths
    std::string m_action;
    std::deque<std::string> m_log;
};

// Fixed seeds, one per class, part, style and build, so that every run of the suite repeats itself.
unsigned DefaultSeed(unsigned base, int part) {
    return base + 1000u * static_cast<unsigned>(part) + (dialogtest::ExplorerStyle() ? 0u : 100u) +
           (sizeof(void*) == 8 ? 10u : 0u);
}

template <class Dlg>
void RunSession(unsigned base, int part, int defaultActions) {
    const unsigned seed = static_cast<unsigned>(
        EnvInt("IMAGESAVE_SESSION_SEED", static_cast<int>(DefaultSeed(base, part))));
    const int actions = EnvInt("IMAGESAVE_SESSION_ACTIONS", defaultActions);
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    Session<Dlg> session(seed, actions);
    session.Run();
}

class RandomSessions : public ::testing::TestWithParam<int> {};

TEST_P(RandomSessions, ImageSaveExt) {
    RunSession<ObservedExt>(20240611u, GetParam(), kDefaultActions / kParts);
}

TEST_P(RandomSessions, ImageSave) {
    RunSession<ObservedPlain>(20240612u, GetParam(), kDefaultPlainActions / kParts);
}

INSTANTIATE_TEST_SUITE_P(Part, RandomSessions, ::testing::Range(0, kParts));

}  // namespace
