// Random user sessions on the modern dialog of imagesavew.dll. A session is a seeded run of a few
// thousand user actions over a series of dialogs: keystrokes (digits, letters, signs, Backspace)
// into the width, the height and the percentage, whole values typed over them, depth choices in
// the combo box, Compressed and Transparent clicked, file-type changes, and confirmations (with
// names that the dialog must clean or that switch the type, the field messages and the
// large-image warning answered either way) or cancellations. When a dialog closes the session
// opens the next one, with other host data, until all its actions have run.
//
// After every action the controls must show what the user and the rules made of them: the texts
// as typed (and the aspect partner, which the DLL writes from a timer of about 50 ms: the session
// waits for it), the attribute controls as the result table of the file-type rule (or the
// fixed-size rule's results, or for a code that the dialog's host describes the kit's model of
// that rule: random valid descriptions) gives them for the current code and the states the rule
// started from, the type list on the chosen entry. The session's model is kept by the kit's tables and
// the documented behaviour alone, never by the library's rules. After an accepted name the result
// must hold what the controls showed; a cancelled dialog gives no path.
//
// Each session's actions are run as kParts sessions of seeds of their own, so that the parts can
// run side by side (one ctest entry per shard).
// Replay: IMAGESAVE_SESSION_SEED=<seed> runs that seed, IMAGESAVE_SESSION_ACTIONS=<n> sets the
// number of actions per session. A failure names the seed, the dialog, the action and the
// command line that replays it.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "ModernTestSupport.h"
#include "SessionDraw.h"
#include "SizeLink.h"

using namespace moderntest;
using uidriver::MessageBoxRecord;
using uidriver::Script;

namespace {

const ::testing::Environment* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

constexpr int kDefaultActions = 2400;   // per build
constexpr int kParts = 12;              // sessions, each of a twelfth of the actions
constexpr int kDialogBoundMs = 240000;  // a dialog of a session never stays open longer
constexpr int kTypeList = 1136;         // the dialog's file-type list (cmb1)
// The DLL reads the size texts about every 50 ms: a partner that must come is waited for up to
// kPartnerBoundMs; one that must not come is looked for after kNoPartnerMs.
constexpr DWORD kPartnerBoundMs = 5000;
constexpr DWORD kNoPartnerMs = 150;

// The sessions' generator and their choice of the next action (tests/kit).
using sessions::Choice;
using sessions::Rng;

// The file types a host may offer: a description and one or two extensions each (patterns
// "*.a" or "*.a;*.b"). Some share an extension, so that which entry a typed one names is drawn.
struct TypeName {
    const wchar_t* name;
    const char* exts[2];  // the second NULL for one
};
const TypeName kTypes[] = {
    {L"Windows Bitmap (*.bmp)", {"bmp", NULL}},
    {L"GIF (*.gif)", {"gif", NULL}},
    {L"JPEG (*.jpg;*.jpeg)", {"jpg", "jpeg"}},
    {L"PNG (*.png)", {"png", NULL}},
    {L"Targa (*.tga)", {"tga", NULL}},
    {L"AVI (*.avi)", {"avi", NULL}},
    {L"Windows Metafile (*.wmf)", {"wmf", NULL}},
    {L"Seven (*.sev)", {"sev", NULL}},
    {L"Other (*.oth)", {"oth", NULL}},
    {L"Negative (*.neg)", {"neg", NULL}},
    {L"JPEG File Interchange (*.jif;*.jpg)", {"jif", "jpg"}},
    {L"Truevision (*.vda;*.tga)", {"vda", "tga"}},
};
constexpr int kTypeCount = static_cast<int>(sizeof kTypes / sizeof kTypes[0]);

// A whole number in [min, max] as the interface defines it for what the sessions type: optional
// blanks, ASCII digits, optional blanks (full-width digits, which count too, are rows of
// tests/modern).
bool Whole(const std::string& text, long long min, long long max, int* value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    long long v = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        v = v * 10 + (text[i] - '0');
        if (v > max) v = max + 1;  // stays out of range, never overflows
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (digits == 0 || i != text.size() || v < min || v > max) return false;
    *value = static_cast<int>(v);
    return true;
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

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

class Session {
public:
    Session(unsigned seed, int actions)
        : m_seed(seed), m_rng{seed * 2654435761ULL + 1}, m_total(actions) {}

    void Run() {
        while (m_done < m_total && !::testing::Test::HasFailure()) OpenDialog();
        std::printf(
            "modern session seed %u: %d actions over %d dialogs (%d fixed size, %d with described "
            "formats), %d names accepted, %d confirmations kept open (%d by a field message, %d by "
            "the warning, %d by a typed extension), %d partners waited for\n",
            m_seed, m_done, m_dialogs, m_fixedDialogs, m_describedDialogs, m_accepts,
            m_keptByField + m_keptByWarning + m_keptBySwitch, m_keptByField, m_keptByWarning,
            m_keptBySwitch, m_partners);
    }

private:
    // What the session expects the controls to show.
    struct Model {
        int filter = 0;  // 0-based
        std::string width, height, percent;
        int depth = 0;  // the depth the combo box shows
        bool compressed = false;
        bool transparent = false;
        ruletable::Expected rule{};  // the file-type rule's last result
        FixedExpected fixedRule{};   // the fixed-size rule's
        bool described = false;      // the code is one the host describes: its rule's result
        formattable::Expected format{};
    };

    // ---- One dialog ----------------------------------------------------------------------------

    void OpenDialog() {
        ++m_dialogs;
        // The host's types: one to all of the list, in an order of their own, each with a code.
        std::vector<int> order;
        for (int i = 0; i < kTypeCount; ++i) order.push_back(i);
        for (int i = kTypeCount - 1; i > 0; --i) std::swap(order[i], order[m_rng.Below(i + 1)]);
        static const int counts[] = {1, 2, 3, 3, 4, 5, 10};
        const int entries = m_rng.Pick(counts);
        static const int codes[] = {0, 1, 2, 2, 3,  3,  4,  6,   6,   7,   8,  8,
                                    8, 8, 9, 9, 10, 11, -1, 101, 101, 102, 103};
        m_filters.clear();
        m_exts.clear();
        m_lists.clear();
        m_specs.clear();
        for (int i = 0; i < entries; ++i) {
            const TypeName& t = kTypes[order[static_cast<size_t>(i)]];
            m_exts.push_back(t.exts[0]);
            m_lists.emplace_back();
            std::wstring spec;
            for (const char* ext : t.exts) {
                if (ext == NULL) continue;
                m_lists.back().push_back(ext);
                spec += (spec.empty() ? L"*." : L";*.") + Widen(ext);
            }
            m_specs.push_back(spec);
        }
        for (int i = 0; i < entries; ++i) {
            const TypeName& t = kTypes[order[static_cast<size_t>(i)]];
            m_filters.push_back(
                {t.name, m_specs[static_cast<size_t>(i)].c_str(), m_rng.Pick(codes)});
        }

        IMAGESAVE_OPTIONS o = Options(m_filters.data(), static_cast<UINT>(entries));
        m_hostName.clear();
        const int nameKind = m_rng.Below(10);
        if (nameKind < 7) {
            m_hostName = "photo." + AnyExtension(m_rng.Below(entries));
        } else if (nameKind < 9) {
            m_hostName = "photo";
        }
        m_hostNameW = Widen(m_hostName);
        o.pszFileName = m_hostName.empty() ? NULL : m_hostNameW.c_str();
        o.nFilterIndex = m_rng.Chance(50) ? 0u : static_cast<UINT>(1 + m_rng.Below(entries));
        switch (m_rng.Below(14)) {
        case 0:
            o.nWidth = o.nHeight = 1;
            break;
        case 1:
            o.nWidth = o.nHeight = 9999;
            break;
        case 2:
            o.nWidth = 3001;
            o.nHeight = 2999;
            break;
        case 3:
        case 4:
        case 5:
            o.nWidth = 1 + m_rng.Below(9999);
            o.nHeight = 1 + m_rng.Below(9999);
            break;
        case 6:
            o.nWidth = 0;
            o.nHeight = -1;
            break;
        case 7:
            o.nWidth = INT_MAX;
            o.nHeight = 480;
            break;
        default:
            break;  // 640 x 480
        }
        static const unsigned aspects[][2] = {{0, 0},
                                              {0, 0},
                                              {4, 3},
                                              {4, 3},
                                              {16, 9},
                                              {3, 13},
                                              {0, 9},
                                              {5, 0},
                                              {1, 1},
                                              {7, 5},
                                              {4294967295u, 4294967295u},
                                              {4, 3}};
        const unsigned* aspect = m_rng.Pick(aspects);
        o.nAspectWidth = aspect[0];
        o.nAspectHeight = aspect[1];
        static const int limits[][2] = {{3000, 3000}, {3000, 3000}, {3000, 3000},
                                        {0, 0},       {0, 100},     {5000, 200}};
        const int* limit = m_rng.Pick(limits);
        o.nMaxWidth = limit[0];
        o.nMaxHeight = limit[1];
        static const int depths[] = {8, 16, 24, 32};
        o.nBitDepth = m_rng.Pick(depths);
        static const BOOL flags[] = {FALSE, FALSE, TRUE, TRUE, TRUE, 5};
        o.bCompressed = m_rng.Pick(flags);
        static const int percents[] = {75, 75, 0, 100, 40, -1, 1000};
        o.nCompressPercent = m_rng.Chance(30) ? m_rng.Below(101) : m_rng.Pick(percents);
        o.bTransparent = m_rng.Below(2);
        o.dwFlags = 0;
        if (m_rng.Chance(20)) o.dwFlags |= IMAGESAVE_FIXED_SIZE;
        if (m_rng.Chance(10)) o.dwFlags |= IMAGESAVE_HIDE_TRANSPARENT;
        o.pszFolder = m_folder.c_str();
        // Formats the host describes, now and then: valid descriptions of random depths, mostly
        // for codes of the list (built-in ones described anew among them, two for one code now
        // and then), sometimes for a code no filter uses.
        m_formats.clear();
        if (m_rng.Chance(60)) {
            const int count = 1 + m_rng.Below(4);
            for (int i = 0; i < count; ++i) {
                static const int unused[] = {55, 104, -7};
                const int code = m_rng.Chance(85) ? Code(m_rng.Below(entries)) : m_rng.Pick(unused);
                const unsigned depths =
                    m_rng.Chance(10) ? 0u : 1u + static_cast<unsigned>(m_rng.Below(15));
                const unsigned compressed = depths & static_cast<unsigned>(m_rng.Below(16));
                const unsigned transparent = depths & static_cast<unsigned>(m_rng.Below(16));
                const DWORD flags = static_cast<DWORD>(m_rng.Below(4));
                m_formats.push_back({code, depths, compressed, transparent, flags});
            }
            ++m_describedDialogs;
        }
        o.pFormats = m_formats.empty() ? NULL : m_formats.data();
        o.nFormats = static_cast<UINT>(m_formats.size());
        m_o = o;
        m_fixed = (o.dwFlags & IMAGESAVE_FIXED_SIZE) != 0;
        m_hasTransparent = (o.dwFlags & IMAGESAVE_HIDE_TRANSPARENT) == 0;
        if (m_fixed) ++m_fixedDialogs;

        // The initial entry: the host's index, else the one the name's extension names.
        m_initialFilter = 0;
        if (o.nFilterIndex >= 1) {
            m_initialFilter = static_cast<int>(o.nFilterIndex) - 1;
        } else if (!m_hostName.empty()) {
            const int named = EntryOfName(m_hostName);
            if (named >= 0) m_initialFilter = named;
        }

        m_ready = false;
        m_burst = 0;
        m_expectHr = kCancelled;
        m_expectBoxes = 0;
        m_log.clear();
        m_action = "opening";
        m_log.push_back("opened with " + Describe(o));

        Script s;
        s.Do([this](Script& d) { Step(d); });
        const Shown r = Show(o, s, kDialogBoundMs);
        m_action = "after the dialog closed";

        EXPECT_FALSE(s.Failed()) << Where() << s.FailReason();
        EXPECT_EQ(r.hr, m_expectHr) << Where();
        EXPECT_EQ(s.UnexpectedBoxes(), 0) << Where();
        EXPECT_EQ(s.Boxes().size(), m_expectBoxes) << Where() << BoxesSeen(s);
        if (r.hr == S_OK && m_expectHr == S_OK) CheckResult(r);
        if (r.hr == kCancelled) {
            EXPECT_TRUE(r.pathNull) << Where();
        }
    }

    // The result after an accepted name: what the controls showed.
    void CheckResult(const Shown& r) {
        const Accepted& a = m_accepted;
        EXPECT_EQ(r.path, a.path) << Where() << Utf8(r.path) << " instead of " << Utf8(a.path);
        EXPECT_EQ(r.r.nFilterIndex, static_cast<UINT>(a.filter + 1)) << Where();
        EXPECT_EQ(r.r.nFileType, m_filters[static_cast<size_t>(a.filter)].nFileType) << Where();
        EXPECT_EQ(r.r.nWidth, a.width) << Where();
        EXPECT_EQ(r.r.nHeight, a.height) << Where();
        EXPECT_EQ(r.r.nBitDepth, a.depth) << Where();
        EXPECT_EQ(r.r.bCompressed, a.compressed ? TRUE : FALSE) << Where();
        EXPECT_EQ(r.r.nCompressPercent, a.percent) << Where();
        EXPECT_EQ(r.r.bTransparent, a.transparent ? TRUE : FALSE) << Where();
    }

    // ---- Steps of the driver ------------------------------------------------------------------

    // Runs the next action; each queues its own check, which runs the next step.
    void Step(Script& s) {
        if (!m_ready) {
            StartModel(s);
            m_ready = true;
            if (::testing::Test::HasFailure()) {
                s.Cancel();
                return;
            }
        }
        if (::testing::Test::HasFailure() || m_done >= m_total) {
            m_action = "cancel (session over)";
            s.Cancel();
            return;
        }
        Act(s);
    }

    // Queues the check of the action just done, then the next step.
    void Then(Script& s) {
        s.Do([this](Script& d) {
            ++m_done;
            CheckAll(d);
            Step(d);
        });
    }

    // The state the dialog opened with, checked against the host's data.
    void StartModel(Script& s) {
        EXPECT_EQ(s.GetStyle(), uidriver::Style::Modern) << Where();
        m_model = Model{};
        m_model.filter = m_initialFilter;
        m_model.width = std::to_string(m_o.nWidth);
        m_model.height = std::to_string(m_o.nHeight);
        m_model.percent = std::to_string(m_o.nCompressPercent);
        m_model.depth = m_o.nBitDepth;
        m_model.compressed = m_o.bCompressed != FALSE;
        m_model.transparent = m_hasTransparent && m_o.bTransparent != FALSE;
        RunRule(StatesOf(m_model.depth, m_model.compressed));
        // The host's name as it came.
        if (!m_hostName.empty()) {
            EXPECT_EQ(s.Text(s.FileNameField()), m_hostName) << Where();
        }
        CheckAll(s);
    }

    void Act(Script& s) {
        if (m_burst > 0) {
            --m_burst;
            Key(s, m_burstLabel, RandomKey());
            return;
        }
        enum {
            aWidth,
            aHeight,
            aPercent,
            aRetype,
            aDepth,
            aCompressed,
            aTransparent,
            aType,
            aConfirm,
            aCancel
        };
        std::vector<Choice> choices;
        const bool sizes = SizesUsable();
        if (sizes) {
            choices.push_back({24, aWidth});
            choices.push_back({24, aHeight});
        }
        if (PercentShown()) choices.push_back({20, aPercent});
        if (sizes || PercentShown()) choices.push_back({12, aRetype});
        if (DepthUsable()) choices.push_back({14, aDepth});
        if (CompressedUsable()) choices.push_back({12, aCompressed});
        if (TransparentUsable()) choices.push_back({8, aTransparent});
        choices.push_back({10, aType});
        // About one action in twenty ends the dialog, or tries to.
        const int kind = sessions::DrawAction(m_rng, choices, 42, aConfirm, 8, aCancel);

        switch (kind) {
        case aWidth:
        case aHeight:
        case aPercent: {
            const char* label = kind == aWidth ? kWidth : kind == aHeight ? kHeight : kCompressTo;
            m_burstLabel = label;
            if (m_rng.Chance(30)) {
                HWND edit = s.EditBox(label);
                SetFocus(edit);
                SendMessageA(edit, EM_SETSEL, 0, -1);
            }
            m_burst = m_rng.Below(4);  // 1 to 4 keys
            Key(s, label, RandomKey());
            return;
        }
        case aRetype:
            Retype(s);
            return;
        case aDepth: {
            const std::vector<std::string> items = OfferedDepths();
            ChooseDepth(s, items[static_cast<size_t>(m_rng.Below(static_cast<int>(items.size())))]);
            return;
        }
        case aCompressed: {
            Begin(std::string("click Compressed ") + (m_model.compressed ? "off" : "on"));
            s.ClickButton(kCompressed);
            RunRule(StatesOf(m_model.depth, !m_model.compressed));
            Then(s);
            return;
        }
        case aTransparent:
            Begin(std::string("click Transparent ") + (m_model.transparent ? "off" : "on"));
            s.ClickButton(kTransparent);
            m_model.transparent = !m_model.transparent;
            m_model.format.transparent = m_model.transparent;  // no rule runs for it
            Then(s);
            return;
        case aType: {
            const int index = m_rng.Below(Entries());
            Begin("choose type " + std::to_string(index) + " (" +
                  m_exts[static_cast<size_t>(index)] + ", code " + std::to_string(Code(index)) +
                  ")");
            s.ChooseType(index);
            m_model.filter = index;
            RunRule(StatesOf(m_model.depth, m_model.compressed));
            Then(s);
            return;
        }
        case aConfirm:
            Confirm(s);
            return;
        default:
            Begin("cancel");
            ++m_done;
            m_expectHr = kCancelled;
            s.Cancel();
            return;
        }
    }

    // ---- Actions --------------------------------------------------------------------------------

    void Begin(const std::string& what) {
        m_action = what;
        m_log.push_back(what);
        if (m_log.size() > 14) m_log.pop_front();
    }

    char RandomKey() {
        const int r = m_rng.Below(100);
        if (r < 70) return static_cast<char>('0' + m_rng.Below(10));
        if (r < 78) return m_rng.Chance(50) ? 'a' : 'X';
        if (r < 86) return '-';
        if (r < 90) return '+';
        return '\b';
    }

    static std::string KeyName(char c) {
        return c == '\b' ? std::string("Backspace") : std::string(1, c);
    }

    std::string& TextOfModel(const std::string& label) {
        if (label == kWidth) return m_model.width;
        if (label == kHeight) return m_model.height;
        return m_model.percent;
    }

    // One keystroke at the caret of the edit box after `label` (replacing what is selected).
    void Key(Script& s, const std::string& label, char c) {
        HWND edit = s.EditBox(label);
        std::string& text = TextOfModel(label);
        Begin("key " + KeyName(c) + " in \"" + label + "\" \"" + text + "\"");
        if (!s.IsVisible(edit) || !s.IsEnabled(edit)) {
            ADD_FAILURE() << Where() << "the edit box is not usable";
            Then(s);
            return;
        }
        SetFocus(edit);
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        const std::string before = s.Text(edit);
        EXPECT_EQ(before, text) << Where();
        start = std::min<DWORD>(start, static_cast<DWORD>(before.size()));
        end = std::min<DWORD>(std::max(start, end), static_cast<DWORD>(before.size()));
        std::string after;
        if (c == '\b') {
            after = start != end ? before.substr(0, start) + before.substr(end)
                    : start == 0 ? before
                                 : before.substr(0, start - 1) + before.substr(start);
        } else {
            after = before.substr(0, start) + c + before.substr(end);
            const size_t limit = static_cast<size_t>(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
            if (after.size() > limit) after = before;
        }
        SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
        const bool changed = after != before;
        text = after;
        if (changed && label != kCompressTo) {
            Linked(s, label == kWidth);
            return;
        }
        Then(s);
    }

    // A whole value typed over the text of a size or the percentage (a user retyping it).
    void Retype(Script& s) {
        std::vector<const char*> labels;
        if (SizesUsable()) {
            labels.push_back(kWidth);
            labels.push_back(kHeight);
        }
        if (PercentShown()) labels.push_back(kCompressTo);
        const std::string label =
            labels[static_cast<size_t>(m_rng.Below(static_cast<int>(labels.size())))];
        std::string value;
        if (label == kCompressTo) {
            value = std::to_string(m_rng.Below(101));
        } else {
            static const int sizes[] = {1,   2,    3,   4,    640,  480, 800,
                                        600, 1024, 768, 3000, 3001, 2999};
            value = std::to_string(m_rng.Chance(50) ? m_rng.Pick(sizes) : 1 + m_rng.Below(9999));
        }
        std::string& text = TextOfModel(label);
        Begin("type " + value + " over \"" + label + "\" \"" + text + "\"");
        const bool changed = text != value;
        s.ReplaceIn(label, value);
        text = value;
        if (changed && label != kCompressTo) {
            s.Do([this, label](Script& d) { Linked(d, label == kWidth); });
            return;
        }
        Then(s);
    }

    // The aspect link after a size's text changed: a whole number of at least 1 gives the other
    // size its partner, unless that is below 1. The DLL writes it from its timer: the session
    // waits for it, or, when none must come, long enough for a wrong one to show.
    void Linked(Script& s, bool width) {
        std::string& partner = width ? m_model.height : m_model.width;
        const std::string& typed = width ? m_model.width : m_model.height;
        int value = 0;
        std::string expected = partner;
        if (SizesUsable() && m_o.nAspectWidth != 0 && Whole(typed, 1, INT_MAX, &value)) {
            const int p = width ? sessions::Partner(m_o.nAspectHeight, m_o.nAspectWidth, value)
                                : sessions::Partner(m_o.nAspectWidth, m_o.nAspectHeight, value);
            if (p >= 1) expected = std::to_string(p);
        }
        const bool comes = expected != partner;
        if (comes) ++m_partners;
        partner = expected;
        const char* partnerLabel = width ? kHeight : kWidth;
        const DWORD since = GetTickCount();
        WaitFor(s, partnerLabel, expected, comes, since);
    }

    void WaitFor(Script& s, const char* label, const std::string& expected, bool comes,
                 DWORD since) {
        s.Wait(comes ? 10 : static_cast<int>(kNoPartnerMs)).Do([=](Script& d) {
            const bool there = d.Text(d.EditBox(label)) == expected;
            if (comes && !there && GetTickCount() - since < kPartnerBoundMs) {
                WaitFor(d, label, expected, comes, since);
                return;
            }
            ++m_done;
            CheckAll(d);
            Step(d);
        });
    }

    void ChooseDepth(Script& s, const std::string& item) {
        Begin("choose depth \"" + item + "\"");
        int bits = 0;
        for (int b = 0; b < 4; ++b)
            if (item == kDepthTexts[b]) bits = kDepthBits[b];
        s.ChooseItem(kDepth, item);
        RunRule(StatesOf(bits, m_model.compressed));
        Then(s);
    }

    // Names a file (with blanks the DLL must clean away, in a script outside the code page now
    // and then, or with the extension of another listed type) and confirms; the messages are
    // answered either way.
    void Confirm(Script& s) {
        const int code = Code(m_model.filter);
        // A stem with a '.' of its own ("v1.2-..."): the text after it is no extension, so the
        // type's follows it whatever is typed.
        static const wchar_t* stems[] = {L"m", L"m", L"m", L"γάτα-", L"кот-", L"猫-", L"v1.2-"};
        const std::wstring stem = std::wstring(m_rng.Pick(stems)) + std::to_wstring(m_seed) + L"-" +
                                  std::to_wstring(m_dialogs) + L"-" + std::to_wstring(m_done);
        const std::string ext = m_exts[static_cast<size_t>(m_model.filter)];
        std::string savedExt = ext;  // the extension of the path handed back
        int other = -1;
        std::wstring typed;
        const int kind = m_rng.Below(10);
        if (kind < 3) {
            typed = stem;  // the dialog appends the type's extension
        } else if (kind < 6) {
            typed = stem + L"." + Widen(ext);
        } else if (kind < 8 || Entries() == 1) {
            typed = std::wstring(static_cast<size_t>(m_rng.Below(3)), L' ') + stem +
                    std::wstring(static_cast<size_t>(m_rng.Below(3)), L' ') + L"." + Widen(ext) +
                    std::wstring(static_cast<size_t>(m_rng.Below(3)), L' ');
        } else {
            // An extension of another entry: the first entry that names it, unless the chosen one
            // names it too.
            int of = m_rng.Below(Entries() - 1);
            if (of >= m_model.filter) ++of;
            const std::string named = AnyExtension(of);
            typed = stem + std::wstring(static_cast<size_t>(m_rng.Below(2)), L' ') + L"." +
                    Widen(named) + std::wstring(static_cast<size_t>(m_rng.Below(2)), L' ');
            savedExt = named;
            if (!Names(m_model.filter, named)) other = EntryOfName("." + named);
        }

        // What the DLL must make of it, in order: a typed extension of another type switches to
        // it; a field the user can change that holds no whole number in range gets its message;
        // sizes above the limits get the warning; then the name is accepted.
        const size_t boxes = s.Boxes().size();
        s.SetFileName(typed);
        std::string what = "confirm \"" + Utf8(typed) + "\" with code " + std::to_string(code) +
                           ", " + m_model.width + " x " + m_model.height +
                           (PercentShown() ? ", " + m_model.percent + " percent" : "");
        if (other >= 0) {
            Begin(what + ": switches to type " + std::to_string(other));
            s.Confirm();
            ++m_keptBySwitch;
            m_model.filter = other;
            RunRule(StatesOf(m_model.depth, m_model.compressed));
            KeptOpen(s, boxes, nullptr);
            return;
        }
        const bool sizes = SizesUsable();
        int width = 0, height = 0, percent = 0;
        const char* message = nullptr;
        if (!Whole(m_model.width, 1, INT_MAX, &width)) {
            if (sizes) message = kWidthInvalid;
            width = m_o.nWidth;
        }
        if (!Whole(m_model.height, 1, INT_MAX, &height)) {
            if (sizes && message == nullptr) message = kHeightInvalid;
            height = m_o.nHeight;
        }
        if (!Whole(m_model.percent, 0, 100, &percent)) {
            if (PercentShown() && message == nullptr) message = kPercentInvalid;
            percent = m_o.nCompressPercent;
        }
        if (message != nullptr) {
            const int answer = m_rng.Chance(50) ? IDOK : IDCANCEL;  // Enter or Escape
            Begin(what + ": the field message, answered " + (answer == IDOK ? "OK" : "Escape"));
            s.AnswerBoxes({answer}).Confirm();
            ++m_keptByField;
            KeptOpen(s, boxes, message);
            return;
        }
        const bool large = (m_o.nMaxWidth != 0 &&
                            static_cast<unsigned>(width) > static_cast<unsigned>(m_o.nMaxWidth)) ||
                           (m_o.nMaxHeight != 0 &&
                            static_cast<unsigned>(height) > static_cast<unsigned>(m_o.nMaxHeight));
        const bool warns =
            (m_model.described ? m_model.format.sizeChecked : ruletable::SizeChecked(code)) && large;
        const int answer = m_rng.Chance(50) ? IDOK : IDCANCEL;
        if (warns) {
            Begin(what + (answer == IDOK ? ": warning answered OK" : ": warning answered Cancel"));
            s.AnswerBoxes({answer}).Confirm();
            if (answer == IDCANCEL) {
                ++m_keptByWarning;
                KeptOpen(s, boxes, kLargeImageWarning);
                return;
            }
        } else {
            Begin(what);
            s.Confirm();
        }
        ++m_done;
        ++m_accepts;
        m_expectHr = S_OK;
        m_expectBoxes = boxes + (warns ? 1 : 0);
        m_accepted.path = m_folder.Path() + L"\\" + stem + L"." + Widen(savedExt);
        m_accepted.filter = m_model.filter;
        m_accepted.width = width;
        m_accepted.height = height;
        m_accepted.percent = percent;
        m_accepted.depth = m_model.depth;
        m_accepted.compressed = m_model.compressed;
        m_accepted.transparent = m_hasTransparent ? m_model.transparent : m_o.bTransparent != FALSE;
    }

    // After a confirmation that must keep the dialog open: the one message expected (or none),
    // owned by the dialog, without an icon; the dialog still there; then the usual checks.
    void KeptOpen(Script& s, size_t boxes, const char* message) {
        m_expectBoxes = boxes + (message != nullptr ? 1 : 0);
        s.Do([this, boxes, message](Script& d) {
            const size_t expected = boxes + (message != nullptr ? 1 : 0);
            EXPECT_EQ(d.Boxes().size(), expected) << Where() << BoxesSeen(d);
            if (message != nullptr && d.Boxes().size() == expected) {
                const MessageBoxRecord& b = d.Boxes().back();
                EXPECT_EQ(b.text, message) << Where();
                EXPECT_EQ(b.caption, message == kLargeImageWarning ? std::string(kResourceWarning)
                                                                   : std::string(kSaveError))
                    << Where();
                EXPECT_EQ(b.hasCancel, message == kLargeImageWarning) << Where();
                EXPECT_FALSE(b.hasIcon) << Where();
                EXPECT_EQ(b.owner, d.Dialog()) << Where();
                EXPECT_FALSE(b.unexpected) << Where();
            }
            EXPECT_TRUE(IsWindowVisible(d.Dialog())) << Where();
            ++m_done;
            CheckAll(d);
            Step(d);
        });
    }

    // ---- The rules --------------------------------------------------------------------------------

    // The rule of the current code over the states `before`, by the kit's tables (for a code the
    // host describes, by the kit's model of that rule): what the controls must show next, and the
    // depth, Compressed and Transparent it leaves.
    void RunRule(const States& before) {
        const int code = Code(m_model.filter);
        const IMAGESAVE_FORMAT* format = DescriptionOf(m_formats, code);
        m_model.described = format != nullptr;
        if (format != nullptr) {
            int depth = 0;
            for (int b = 3; b >= 0 && depth == 0; --b)
                if (before.checked[b]) depth = kDepthBits[b];
            const formattable::Expected e = formattable::Expect(
                FormatOf(*format),
                {depth, before.checked[ruletable::kCompressed], m_model.transparent}, m_fixed);
            m_model.format = e;
            m_model.depth = e.depth;
            m_model.compressed = e.compressed;
            if (m_hasTransparent) m_model.transparent = e.transparent;
            return;
        }
        if (m_fixed) {
            std::string depth;
            for (int b = 3; b >= 0 && depth.empty(); --b)
                if (before.checked[b]) depth = kDepthTexts[b];
            m_model.fixedRule =
                FixedExpected{code != 0, depth, before.checked[ruletable::kCompressed]};
            m_model.compressed = before.checked[ruletable::kCompressed];
            for (int b = 3; b >= 0; --b) {
                if (before.checked[b]) {
                    m_model.depth = kDepthBits[b];
                    break;
                }
            }
            return;
        }
        const ruletable::Expected e = ruletable::Expect(true, code, before.checked);
        m_model.rule = e;
        for (int b = 3; b >= 0; --b) {
            if (e.checked[b]) {
                m_model.depth = kDepthBits[b];  // the combo box shows the deepest checked one
                break;
            }
        }
        m_model.compressed = e.checked[ruletable::kCompressed];
    }

    bool SizesUsable() const {
        if (m_model.described) return m_model.format.sizeEnabled;
        return !m_fixed && m_model.rule.sizeEnabled;
    }
    bool PercentShown() const {
        if (m_model.described) return m_model.format.percentShown;
        return !m_fixed && m_model.rule.groupOn;
    }
    bool DepthUsable() const {
        if (m_model.described) return m_model.format.attributes;
        return m_fixed ? m_model.fixedRule.active : m_model.rule.sizeEnabled;
    }
    bool CompressedUsable() const {
        if (m_model.described) return m_model.format.compressedEnabled;
        return m_fixed ? m_model.fixedRule.active : m_model.rule.enabled[ruletable::kCompressed];
    }
    bool TransparentUsable() const {
        if (m_model.described) return m_hasTransparent && m_model.format.transparentEnabled;
        return m_hasTransparent && (m_fixed || m_model.rule.transparent);
    }
    std::vector<std::string> OfferedDepths() const {
        std::vector<std::string> items;
        if (m_model.described) {
            for (int bits : m_model.format.offered) items.push_back(DepthText(bits));
            return items;
        }
        for (int b = 0; b < 4; ++b)
            if (m_fixed || m_model.rule.enabled[b]) items.push_back(kDepthTexts[b]);
        return items;
    }

    // ---- Invariants -----------------------------------------------------------------------------

    void CheckAll(Script& s) {
        SCOPED_TRACE(Where());
        const Seen v = Look(s);
        if (m_model.described) {
            ExpectFormatRule(v, m_model.format);
        } else if (m_fixed) {
            ExpectFixedRule(v, m_model.fixedRule);
        } else {
            ExpectRule(v, m_model.rule);
        }
        EXPECT_EQ(v.depth, DepthText(m_model.depth));
        EXPECT_EQ(v.compressed, m_model.compressed);
        EXPECT_EQ(v.width, m_model.width);
        EXPECT_EQ(v.height, m_model.height);
        EXPECT_EQ(v.percent, m_model.percent);
        EXPECT_EQ(v.transparentExists, m_hasTransparent);
        if (m_hasTransparent) {
            EXPECT_EQ(v.transparent, m_model.transparent);
        }
        EXPECT_EQ(s.ComboSel(kTypeList), m_model.filter) << "the type list";
    }

    // ---- Helpers --------------------------------------------------------------------------------

    int Entries() const { return static_cast<int>(m_filters.size()); }
    int Code(int index) const { return m_filters[static_cast<size_t>(index)].nFileType; }

    // Whether one of the entry's extensions is `ext`, compared without regard to case.
    bool Names(int entry, const std::string& ext) const {
        for (const std::string& e : m_lists[static_cast<size_t>(entry)])
            if (lstrcmpiA(e.c_str(), ext.c_str()) == 0) return true;
        return false;
    }

    // The first entry that names the extension the name ends with; -1 for none.
    int EntryOfName(const std::string& name) const {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos) return -1;
        for (int i = 0; i < Entries(); ++i)
            if (Names(i, name.substr(dot + 1))) return i;
        return -1;
    }

    // One of the entry's extensions, drawn.
    std::string AnyExtension(int entry) {
        const std::vector<std::string>& list = m_lists[static_cast<size_t>(entry)];
        return list[static_cast<size_t>(m_rng.Below(static_cast<int>(list.size())))];
    }

    std::string Describe(const IMAGESAVE_OPTIONS& o) const {
        std::string d = "types";
        for (int i = 0; i < Entries(); ++i)
            d += " " + m_exts[static_cast<size_t>(i)] + "=" + std::to_string(Code(i));
        d += ", index " + std::to_string(o.nFilterIndex) + ", name \"" + m_hostName + "\", " +
             std::to_string(o.nWidth) + " x " + std::to_string(o.nHeight) + ", aspect " +
             std::to_string(o.nAspectWidth) + ":" + std::to_string(o.nAspectHeight) + ", limits " +
             std::to_string(o.nMaxWidth) + " x " + std::to_string(o.nMaxHeight) + ", " +
             std::to_string(o.nBitDepth) + " bit, compressed " + std::to_string(o.bCompressed) +
             ", " + std::to_string(o.nCompressPercent) + " percent, transparent " +
             std::to_string(o.bTransparent) + (m_fixed ? ", fixed size" : "") +
             (m_hasTransparent ? "" : ", no Transparent");
        for (const IMAGESAVE_FORMAT& f : m_formats)
            d += ", format " + std::to_string(f.nFileType) + ": depths " +
                 std::to_string(f.dwDepths) + ", compressed " +
                 std::to_string(f.dwCompressedDepths) + ", transparent " +
                 std::to_string(f.dwTransparentDepths) + ", flags " + std::to_string(f.dwFlags);
        return d;
    }

    static std::string BoxesSeen(const Script& s) {
        std::string seen = "boxes seen:";
        for (const MessageBoxRecord& b : s.Boxes())
            seen += "\n    \"" + b.caption + "\": " + b.text;
        return seen;
    }

    std::string Where() const {
        std::string w = "\nmodern session seed " + std::to_string(m_seed) +
                        " (replay: IMAGESAVE_SESSION_SEED=" + std::to_string(m_seed) +
                        " IMAGESAVE_SESSION_ACTIONS=" + std::to_string(m_total) +
                        " with --gtest_filter=" + TestName() + "), dialog " +
                        std::to_string(m_dialogs) + ", action " + std::to_string(m_done + 1) +
                        ": " + m_action + "\n  earlier:";
        for (const std::string& a : m_log) w += "\n    " + a;
        return w + "\n";
    }

    const unsigned m_seed;
    Rng m_rng;
    const int m_total;
    OwnFolder m_folder;
    int m_done = 0;
    int m_dialogs = 0;
    int m_fixedDialogs = 0;
    int m_describedDialogs = 0;
    int m_accepts = 0;
    int m_keptByField = 0, m_keptByWarning = 0, m_keptBySwitch = 0;
    int m_partners = 0;

    // The dialog that is open and its host data.
    std::vector<IMAGESAVE_FILTER> m_filters;
    std::vector<std::wstring> m_specs;
    std::vector<std::string> m_exts;                // each entry's first extension
    std::vector<std::vector<std::string>> m_lists;  // and all of its extensions
    std::string m_hostName;
    std::wstring m_hostNameW;
    IMAGESAVE_OPTIONS m_o{};
    bool m_fixed = false;
    std::vector<IMAGESAVE_FORMAT> m_formats;  // the host's descriptions of this dialog
    bool m_hasTransparent = true;
    int m_initialFilter = 0;

    bool m_ready = false;
    Model m_model;
    int m_burst = 0;  // keys still to type into m_burstLabel
    std::string m_burstLabel;
    HRESULT m_expectHr = kCancelled;
    struct Accepted {
        std::wstring path;
        int filter = 0, width = 0, height = 0, percent = 0, depth = 0;
        bool compressed = false, transparent = false;
    } m_accepted;
    size_t m_expectBoxes = 0;
    std::string m_action;
    std::deque<std::string> m_log;
};

// Fixed seeds, one per part and build, so that every run of the suite repeats itself.
unsigned DefaultSeed(int part) {
    return 20261225u + 1000u * static_cast<unsigned>(part) + (sizeof(void*) == 8 ? 10u : 0u);
}

class ModernSessions : public ::testing::TestWithParam<int> {};

TEST_P(ModernSessions, ImageSaveShowDialog) {
    const unsigned seed = static_cast<unsigned>(
        EnvInt("IMAGESAVE_SESSION_SEED", static_cast<int>(DefaultSeed(GetParam()))));
    const int actions = EnvInt("IMAGESAVE_SESSION_ACTIONS", kDefaultActions / kParts);
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    Session session(seed, actions);
    session.Run();
}

INSTANTIATE_TEST_SUITE_P(Part, ModernSessions, ::testing::Range(0, kParts));

}  // namespace
