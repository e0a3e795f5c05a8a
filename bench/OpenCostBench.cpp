// What opening the image save dialog costs a host, against the plain common save dialog.
//
//   open_cost_bench [--runs N] [--traced N] [--sizes 3,50,500]
//
// The style is the platform's, as for the library: the explorer style, or the old style when the
// program runs as Windows NT 3.51 (the copy open_cost_bench-nt351.exe under scripts/wine-run);
// the plain dialogs and the template then are of that style too.
//
// For each size of filter list, CImageSaveExt and a plain GetSaveFileNameA (same filter list,
// initial name, folder, flags and owner, with a hook that passes everything on) are opened in
// turn in this one process, N times each after one warm-up opening of each; the plain dialog also
// with the image dialog's template, which tells the cost of its controls from that of the
// library's code. Then a few more openings of each with hooks that count what an opening does
// (windows, messages), which the hooks slow down, so they are not timed. An opening is timed
// from the call (for CImageSaveExt: its construction) to the first time the dialog's modal loop
// finds its queue empty, which the dialog manager reports to the owner with WM_ENTERIDLE: the
// dialog is initialised, shown and waiting for input. The owner then cancels it.
// Prints Markdown tables of the medians.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <ImageSaveExt.h>

#include "BenchLists.h"
#include "OpeningHarness.h"
#include "ImageSaveIds.h"

namespace {

using benchlists::Median;
using benchlists::Quantile;
using opening::Ms;
using opening::Now;
using opening::Spread;
using opening::Tracing;

// ---- One opening -----------------------------------------------------------------------------

// The instants of one opening; 0 where the opening did not get there. The counts are taken by
// hooks, in traced openings only.
struct Marks : opening::Counts {
    LONGLONG start;       // the call (before construction for CImageSaveExt)
    LONGLONG called;      // the dialog function itself is called (after construction)
    LONGLONG initStart;   // the hook's (or OnInitDialog's) initialisation of the template child
    LONGLONG initEnd;     // ends
    LONGLONG initDone;    // the common dialog reports CDN_INITDONE
    LONGLONG rulesTicks;  // time spent applying the file-type rules during the initialisation
    LONGLONG laterRulesTicks;  // and after it, until the first idle
    long laterRules;           // how often they were applied after the initialisation
    long sentInInit;           // of the messages sent, those during the initialisation
};

Marks g_marks;

// Every opening has its own failsafe.
void BeginOpening() {
    g_marks = Marks{};
    opening::Begin(g_marks);
}

void EndOpening() { opening::End(); }

// ---- The subjects ----------------------------------------------------------------------------

const char kFileName[] = "picture.jpg";
const char kDefExt[] = "jpg";
const DWORD kFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

// The style the library chooses on this platform: explorer on Windows 95 and its successors and
// on Windows NT 4 or later, else the old style.
bool g_explorer = true;

bool PlatformHasExplorerStyle() {
    OSVERSIONINFOA info;
    ZeroMemory(&info, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    if (!::GetVersionExA(&info)) return true;
    return info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS || info.dwMajorVersion >= 4;
}

struct Setup {
    HWND host;
    std::string folder;
    std::string hostFilter;
    std::string nulFilter;
    std::vector<int> fileTypes;
};

// With the template: whether the hook puts its controls into the state the image dialog opens in
// (640 x 480, 24 bit, Compressed, JPEG: the percentage group shown at 100, the other depths and
// Transparent disabled), with the fewest plain calls.
bool g_openingState = false;

void SetOpeningState(HWND hdlg) {
    ::SetDlgItemTextA(hdlg, IDC_IMAGE_WIDTH, "640");
    ::SetDlgItemTextA(hdlg, IDC_IMAGE_HEIGHT, "480");
    ::SetDlgItemTextA(hdlg, IDC_COMPRESS_PERCENT, "100");
    ::CheckDlgButton(hdlg, IDC_TRUE_COLOR, BST_CHECKED);
    ::CheckDlgButton(hdlg, IDC_COMPRESSED, BST_CHECKED);
    const int disabled[] = {IDC_256_COLOR, IDC_HIGH_COLOR, IDC_TRUE_COLOR32, IDC_TRANSPARENT};
    for (int id : disabled) ::EnableWindow(::GetDlgItem(hdlg, id), FALSE);
    HWND slider = ::GetDlgItem(hdlg, IDC_COMPRESS_SLIDER);
    ::SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
    ::SendMessageA(slider, TBM_SETPOS, TRUE, 100);
    const int shown[] = {IDC_COMPRESS_LABEL, IDC_PERCENT_LABEL, IDC_COMPRESS_PERCENT,
                         IDC_COMPRESS_SLIDER};
    for (int id : shown) ::ShowWindow(::GetDlgItem(hdlg, id), SW_SHOW);
}

// Passes everything on; only notes the instants of the initialisation and of CDN_INITDONE, and
// sets the opening state when asked to.
UINT_PTR CALLBACK PassThroughHook(HWND hdlg, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_marks.initStart = Now();
        if (g_openingState) SetOpeningState(hdlg);
        g_marks.initEnd = Now();
    } else if (message == WM_NOTIFY && lParam != 0 && g_marks.initDone == 0 &&
               reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
        g_marks.initDone = Now();
    }
    return 0;
}

// The plain dialog; with `templateModule`, with the image dialog's template of the style from
// that module (explorer style: in place of the empty child; old style: in place of the dialog's
// own), in the image dialog's opening state with `openingState`.
Marks OpenPlain(const Setup& s, HINSTANCE templateModule = NULL, bool openingState = false) {
    BeginOpening();
    g_openingState = openingState;
    g_marks.start = Now();
    char file[MAX_PATH];
    std::strcpy(file, kFileName);
    OPENFILENAMEA ofn;
    ZeroMemory(&ofn, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = s.host;
    ofn.lpstrFilter = s.nulFilter.c_str();
    ofn.nFilterIndex = 2;  // the JPEG entry, as the image dialog finds from the name
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = s.folder.c_str();
    ofn.lpstrDefExt = kDefExt;
    ofn.Flags = kFlags | OFN_ENABLEHOOK | (g_explorer ? OFN_EXPLORER : 0);
    ofn.lpfnHook = PassThroughHook;
    if (templateModule != NULL) {
        ofn.hInstance = templateModule;
        ofn.lpTemplateName =
            MAKEINTRESOURCEA(g_explorer ? IDD_IMAGESAVEEXT_EXPLORER : IDD_IMAGESAVEEXT_OLD);
        ofn.Flags |= OFN_ENABLETEMPLATE;
    }
    g_marks.called = Now();
    ::GetSaveFileNameA(&ofn);
    EndOpening();
    return g_marks;
}

// The image dialog as a host uses it; the clock only notes the instants of its initialisation, of
// the rules applied in it and of CDN_INITDONE.
class TimedImageSave : public CImageSaveExt {
public:
    TimedImageSave(const Setup& s, CWnd* owner)
        : CImageSaveExt(640, 480, 24, 1, kDefExt, kFileName, kFlags, s.hostFilter.c_str(),
                        const_cast<int*>(s.fileTypes.data()), owner) {}

protected:
    int OnInitDialog() override {
        const long sent = g_marks.sent;
        m_bInInit = true;
        g_marks.initStart = Now();
        const int result = CImageSaveExt::OnInitDialog();
        g_marks.initEnd = Now();
        m_bInInit = false;
        g_marks.sentInInit = g_marks.sent - sent;
        return result;
    }
    void OnInitDone() override {
        if (g_marks.initDone == 0) g_marks.initDone = Now();
        CImageSaveExt::OnInitDone();
    }
    void UpdateEnabling() override {
        const LONGLONG start = Now();
        CImageSaveExt::UpdateEnabling();
        if (m_bInInit) {
            g_marks.rulesTicks += Now() - start;
        } else if (opening::Waiting()) {
            g_marks.laterRulesTicks += Now() - start;
            ++g_marks.laterRules;
        }
    }

private:
    bool m_bInInit = false;
};

Marks OpenImageSave(const Setup& s, CWnd* owner) {
    BeginOpening();
    g_marks.start = Now();
    TimedImageSave dialog(s, owner);
    dialog.m_ofn.lpstrInitialDir = s.folder.c_str();
    g_marks.called = Now();
    dialog.DoModal();
    EndOpening();
    return g_marks;
}

// ---- Statistics and output -------------------------------------------------------------------

// The openings of one dialog at one list size.
struct Series {
    std::vector<Marks> timed;   // without hooks: the result
    std::vector<Marks> traced;  // with the tracing hooks: where the time goes
    int failed = 0;
    void Add(const Marks& m, bool tracedRun) {
        if (m.timedOut || m.ready == 0 || m.initStart == 0) {
            ++failed;
            return;
        }
        (tracedRun ? traced : timed).push_back(m);
    }
    std::vector<double> Open() const {
        std::vector<double> v;
        for (const Marks& m : timed) v.push_back(Ms(m.start, m.ready));
        return v;
    }
};

struct Row {
    int filters;
    Series image, plain, plainTemplate, plainShown;
};

// The three dialogs of a row, named as the tables name them.
struct Kind {
    const char* name;
    const Series* s;
};
std::array<Kind, 4> Kinds(const Row& row) {
    return {{{"CImageSaveExt", &row.image},
             {"GetSaveFileNameA", &row.plain},
             {"GetSaveFileNameA, the template", &row.plainTemplate},
             {"GetSaveFileNameA, the template in the opening state", &row.plainShown}}};
}

// The phases of an opening, each from one instant to the next. The old-style dialog sends no
// CDN_INITDONE: its initialisation is followed by the first idle.
struct Phase {
    const char* name;
    LONGLONG Marks::*from;
    LONGLONG Marks::*to;
};
const Phase kExplorerPhases[] = {
    {"construction", &Marks::start, &Marks::called},
    {"to the initialisation", &Marks::called, &Marks::initStart},
    {"initialisation", &Marks::initStart, &Marks::initEnd},
    {"to CDN_INITDONE", &Marks::initEnd, &Marks::initDone},
    {"to the first idle", &Marks::initDone, &Marks::ready},
};
const Phase kOldStylePhases[] = {
    {"construction", &Marks::start, &Marks::called},
    {"to the initialisation", &Marks::called, &Marks::initStart},
    {"initialisation", &Marks::initStart, &Marks::initEnd},
    {"to the first idle", &Marks::initEnd, &Marks::ready},
};

std::string MakeFolder() {
    char temp[MAX_PATH];
    DWORD n = ::GetTempPathA(sizeof temp, temp);
    std::string folder = (n > 0 && n < sizeof temp) ? std::string(temp) : std::string("C:\\");
    folder += "imagesave-bench";
    ::CreateDirectoryA(folder.c_str(), NULL);
    // A folder such as a host saves into: a few images.
    for (int i = 0; i < 20; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "\\image%02d.%s", i, i % 2 ? "jpg" : "bmp");
        HANDLE h = ::CreateFileA((folder + name).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
        if (h != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            ::WriteFile(h, "BM", 2, &written, NULL);
            ::CloseHandle(h);
        }
    }
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 31;
    int traced = 9;
    std::vector<int> sizes = {3, 50, 500};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--traced") == 0 && i + 1 < argc) {
            traced = std::max(0, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--sizes") == 0 && i + 1 < argc) {
            sizes = opening::ParseSizes(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: open_cost_bench [--runs N] [--traced N] [--sizes 3,50,500]\n");
            return 2;
        }
    }

    g_explorer = PlatformHasExplorerStyle();
    const char* const style = g_explorer ? "explorer style" : "old style";
    const Phase* const phases = g_explorer ? kExplorerPhases : kOldStylePhases;
    const std::size_t phaseCount = g_explorer ? sizeof kExplorerPhases / sizeof kExplorerPhases[0]
                                              : sizeof kOldStylePhases / sizeof kOldStylePhases[0];

    opening::Calibrate();
    Setup setup;
    setup.host = opening::CreateHost(L"ImageSaveBenchHost");
    if (setup.host == NULL) {
        std::fprintf(stderr, "open_cost_bench: no host window\n");
        return 1;
    }
    setup.folder = MakeFolder();

    CWnd owner;
    owner.Attach(setup.host);
    // The library's own module holds its templates (no satellite lies beside this program).
    const HINSTANCE templates = ::GetModuleHandleA("imagesave.dll");

    std::vector<Row> rows;
    for (int filters : sizes) {
        setup.hostFilter = benchlists::HostFilter(filters);
        setup.nulFilter = benchlists::NulFilter(setup.hostFilter);
        setup.fileTypes = benchlists::FileTypes(filters);
        Row row;
        row.filters = filters;
        // One warm-up opening of each, then in turn, the order rotating from one round to the
        // next; the traced openings come last.
        OpenImageSave(setup, &owner);
        OpenPlain(setup, templates);
        OpenPlain(setup, templates, true);
        OpenPlain(setup);
        for (int r = 0; r < runs + traced; ++r) {
            const bool tracedRun = r >= runs;
            std::unique_ptr<Tracing> tracing(tracedRun ? new Tracing : nullptr);
            for (int k = 0; k < 4; ++k) {
                switch ((r + k) % 4) {
                case 0:
                    row.image.Add(OpenImageSave(setup, &owner), tracedRun);
                    break;
                case 1:
                    row.plain.Add(OpenPlain(setup), tracedRun);
                    break;
                case 2:
                    row.plainTemplate.Add(OpenPlain(setup, templates), tracedRun);
                    break;
                default:
                    row.plainShown.Add(OpenPlain(setup, templates, true), tracedRun);
                    break;
                }
            }
        }
        rows.push_back(row);
        std::fprintf(stderr, "open_cost_bench: %s, %d filters done\n", style, filters);
    }

    owner.Detach();
    ::DestroyWindow(setup.host);

    std::printf("### Opening the dialog, under Wine: %s\n\n", style);
    std::printf(
        "Medians of %d openings each, taken in turn in one process, after one warm-up opening "
        "of each; milliseconds from the call to the first idle of the dialog's modal loop "
        "(initialised, shown, waiting for input). %s; the same filter list, "
        "initial name, folder, flags and owner; the plain dialog has a hook that passes "
        "everything on, once without a template and once with the image dialog's "
        "template (its controls without the library's code); the last two columns: the plain "
        "dialog with the template whose hook puts the controls into the state the image "
        "dialog opens in (the sizes, the depth and Compressed checked, the percentage "
        "group, hidden in the template, shown at 100, the other depths and Transparent "
        "disabled) with a few plain calls.\n\n",
        runs, g_explorer ? "Explorer style" : "Old style (the program runs as Windows NT 3.51)");
    std::printf(
        "| filters | CImageSaveExt, ms (quartiles) | GetSaveFileNameA, ms (quartiles) "
        "| ratio | GetSaveFileNameA with the image dialog's template, ms (quartiles) | "
        "ratio to it | the template in the opening state, ms (quartiles) | ratio to it "
        "|\n|--:|--:|--:|--:|--:|--:|--:|--:|\n");
    for (const Row& row : rows) {
        const double plain = Median(row.plain.Open());
        const double image = Median(row.image.Open());
        const double plainTemplate = Median(row.plainTemplate.Open());
        const double plainShown = Median(row.plainShown.Open());
        std::printf("| %d | %s | %s | %.3f | %s | %.3f | %s | %.3f |\n", row.filters,
                    Spread(row.image.Open()).c_str(), Spread(row.plain.Open()).c_str(),
                    plain > 0 ? image / plain : 0.0, Spread(row.plainTemplate.Open()).c_str(),
                    plainTemplate > 0 ? image / plainTemplate : 0.0,
                    Spread(row.plainShown.Open()).c_str(),
                    plainShown > 0 ? image / plainShown : 0.0);
    }

    std::printf(
        "\nWhere the time goes: medians of the same openings, ms, of the phases from the "
        "call to the construction's end (CImageSaveExt), to the initialisation of the "
        "%s (the hook's WM_INITDIALOG, for CImageSaveExt its OnInitDialog), "
        "through it (for the plain dialog, the hook setting the opening state),%s to the first "
        "idle; the part "
        "of the initialisation spent applying the file-type rules, and the applications "
        "of the rules after the initialisation until the first idle (how many, ms).\n\n",
        g_explorer ? "template child" : "dialog",
        g_explorer ? " to the common dialog's CDN_INITDONE and" : "");
    std::printf("| filters | dialog |");
    for (std::size_t i = 0; i < phaseCount; ++i) std::printf(" %s |", phases[i].name);
    std::printf(" of the initialisation: rules | rules after it |\n|--:|---|");
    for (std::size_t i = 0; i < phaseCount; ++i) std::printf("--:|");
    std::printf("--:|--:|\n");
    for (const Row& row : rows) {
        for (const Kind& k : Kinds(row)) {
            if (k.s->timed.empty()) continue;
            std::printf("| %d | %s |", row.filters, k.name);
            for (std::size_t i = 0; i < phaseCount; ++i) {
                const Phase& ph = phases[i];
                std::vector<double> v;
                for (const Marks& m : k.s->timed) {
                    if (m.*(ph.from) != 0 && m.*(ph.to) != 0)
                        v.push_back(Ms(m.*(ph.from), m.*(ph.to)));
                }
                if (v.size() == k.s->timed.size()) {
                    std::printf(" %.2f |", Median(v));
                } else {
                    std::printf(" - |");
                }
            }
            std::vector<double> rules, later, laterMs;
            for (const Marks& m : k.s->timed) {
                rules.push_back(static_cast<double>(m.rulesTicks) / opening::TicksPerMs());
                later.push_back(static_cast<double>(m.laterRules));
                laterMs.push_back(static_cast<double>(m.laterRulesTicks) / opening::TicksPerMs());
            }
            std::printf(" %.2f | %.0f, %.2f |\n", Median(rules), Median(later), Median(laterMs));
        }
    }

    if (traced > 0) {
        std::printf(
            "\nWhat an opening does: medians of %d more openings of each, with hooks that "
            "count the windows created, the messages sent to window procedures and the "
            "messages taken from the queue.\n\n",
            traced);
        std::printf(
            "| filters | dialog | windows created | messages sent | of which in the "
            "initialisation | messages taken | of which WM_PAINT |\n"
            "|--:|---|--:|--:|--:|--:|--:|\n");
        for (const Row& row : rows) {
            for (const Kind& k : Kinds(row)) {
                if (k.s->traced.empty()) continue;
                std::vector<double> windows, sent, sentInInit, taken, paints;
                for (const Marks& m : k.s->traced) {
                    windows.push_back(static_cast<double>(m.windows));
                    sent.push_back(static_cast<double>(m.sent));
                    sentInInit.push_back(static_cast<double>(m.sentInInit));
                    taken.push_back(static_cast<double>(m.retrieved));
                    paints.push_back(static_cast<double>(m.paints));
                }
                std::printf("| %d | %s | %.0f | %.0f | %.0f | %.0f | %.0f |\n", row.filters, k.name,
                            Median(windows), Median(sent), Median(sentInInit), Median(taken),
                            Median(paints));
            }
        }
    }

    int failed = 0;
    for (const Row& row : rows) {
        failed +=
            row.image.failed + row.plain.failed + row.plainTemplate.failed + row.plainShown.failed;
    }
    if (failed > 0) {
        std::printf("\n%d opening(s) never reached an idle dialog and are left out.\n", failed);
    }
    return 0;
}
