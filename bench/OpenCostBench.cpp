// What opening the image save dialog costs a host, against the plain common save dialog.
//
//   open_cost_bench [--runs N] [--sizes 3,50,500]
//
// For each size of filter list, CImageSaveExt and a plain GetSaveFileNameA (same filter list,
// initial name, folder, flags and owner, with a hook that passes everything on) are opened in
// turn in this one process, N times each after one warm-up opening of each. An opening is timed
// from the call (for CImageSaveExt: its construction) to the first time the dialog's modal loop
// finds its queue empty, which the dialog manager reports to the owner with WM_ENTERIDLE: the
// dialog is initialised, shown and waiting for input. The owner then cancels it.
// Prints Markdown tables of the medians.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef IMAGESAVE_BENCH_HAVE_DIALOG
#include <ImageSaveExt.h>
#endif

namespace {

// ---- Clock ---------------------------------------------------------------------------------

double g_ticksPerMs = 1.0;

LONGLONG Now() {
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return t.QuadPart;
}

double Ms(LONGLONG from, LONGLONG to) {
    return static_cast<double>(to - from) / g_ticksPerMs;
}

// ---- One opening -----------------------------------------------------------------------------

// The instants of one opening; 0 where the opening did not get there.
struct Marks {
    LONGLONG start;       // the call (before construction for CImageSaveExt)
    LONGLONG called;      // the dialog function itself is called (after construction)
    LONGLONG initStart;   // the hook's (or OnInitDialog's) initialisation begins
    LONGLONG initEnd;     // and ends
    LONGLONG ready;       // first idle of the modal loop
    bool timedOut;
};

Marks g_marks;
bool g_waiting = false;
const UINT_PTR kFailsafeTimer = 1;
const UINT kFailsafeMs = 20000;

// The visible top-level dialog of this thread, for the failsafe.
BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lParam) {
    char cls[16] = "";
    ::GetClassNameA(hwnd, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0 && ::IsWindowVisible(hwnd)) {
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }
    return TRUE;
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && g_waiting) {
        g_marks.ready = Now();
        g_waiting = false;
        ::PostMessageA(reinterpret_cast<HWND>(lParam), WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    if (message == WM_TIMER && wParam == kFailsafeTimer && g_waiting) {
        g_waiting = false;
        g_marks.timedOut = true;
        HWND dialog = NULL;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
        if (dialog != NULL) ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND g_host = NULL;

// Every opening has its own failsafe: a dialog that never goes idle is cancelled.
void BeginOpening() {
    g_marks = Marks{};
    g_waiting = true;
    ::SetTimer(g_host, kFailsafeTimer, kFailsafeMs, NULL);
}

void EndOpening() {
    ::KillTimer(g_host, kFailsafeTimer);
    g_waiting = false;
}

// ---- The subjects ----------------------------------------------------------------------------

// A host's filter text ('|' between the strings, two at the end) of `count` entries; the first
// three are the usual image types, so that the dialog uses its template with the percentage.
std::string HostFilter(int count) {
    static const char* const kFirst[] = {"Windows Bitmap (*.bmp)|*.bmp|", "JPEG (*.jpg)|*.jpg|",
                                         "CompuServe GIF (*.gif)|*.gif|"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i < 3) {
            text += kFirst[i];
        } else {
            const std::string n = std::to_string(i);
            text += "Image format " + n + " (*.f" + n + ")|*.f" + n + "|";
        }
    }
    return text + "|";
}

// The same list NUL-separated, as the common dialog takes it.
std::string NulFilter(const std::string& host) {
    std::string list = host;
    std::replace(list.begin(), list.end(), '|', '\0');
    return list;
}

// One code per entry: bitmap (all depths), JPEG (percentage), GIF (transparency), then others.
std::vector<int> FileTypes(int count) {
    std::vector<int> codes(static_cast<std::size_t>(count), 1);
    if (count > 1) codes[1] = 8;
    if (count > 2) codes[2] = 6;
    return codes;
}

const char kFileName[] = "picture.jpg";
const char kDefExt[] = "jpg";
const DWORD kFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

struct Setup {
    HWND host;
    std::string folder;
    std::string hostFilter;
    std::string nulFilter;
    std::vector<int> fileTypes;
};

UINT_PTR CALLBACK PassThroughHook(HWND, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        g_marks.initStart = Now();
        g_marks.initEnd = g_marks.initStart;
    }
    return 0;
}

Marks OpenPlain(const Setup& s) {
    BeginOpening();
    g_marks.start = Now();
    char file[MAX_PATH];
    std::strcpy(file, kFileName);
    OPENFILENAMEA ofn;
    ZeroMemory(&ofn, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = s.host;
    ofn.lpstrFilter = s.nulFilter.c_str();
    ofn.nFilterIndex = 2;   // the JPEG entry, as the image dialog finds from the name
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = s.folder.c_str();
    ofn.lpstrDefExt = kDefExt;
    ofn.Flags = kFlags | OFN_EXPLORER | OFN_ENABLEHOOK;
    ofn.lpfnHook = PassThroughHook;
    g_marks.called = Now();
    ::GetSaveFileNameA(&ofn);
    EndOpening();
    return g_marks;
}

#ifdef IMAGESAVE_BENCH_HAVE_DIALOG
// The image dialog as a host uses it; only its initialisation is bracketed by the clock.
class TimedImageSave : public CImageSaveExt {
public:
    TimedImageSave(const Setup& s, CWnd* owner)
        : CImageSaveExt(640, 480, 24, 1, kDefExt, kFileName, kFlags, s.hostFilter.c_str(),
                        const_cast<int*>(s.fileTypes.data()), owner) {}

protected:
    int OnInitDialog() override {
        g_marks.initStart = Now();
        const int result = CImageSaveExt::OnInitDialog();
        g_marks.initEnd = Now();
        return result;
    }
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
#endif

// ---- Statistics and output -------------------------------------------------------------------

// The q-quantile (0 to 1) by linear interpolation; 0.5 is the median.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(at);
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }

// "median (p25 to p75)"
std::string Spread(const std::vector<double>& v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f (%.1f to %.1f)", Median(v), Quantile(v, 0.25),
                  Quantile(v, 0.75));
    return text;
}

struct Phases {
    std::vector<double> open, construct, toInit, init, afterInit;
    int failed = 0;
    void Add(const Marks& m) {
        if (m.timedOut || m.ready == 0 || m.initStart == 0) {
            ++failed;
            return;
        }
        open.push_back(Ms(m.start, m.ready));
        construct.push_back(Ms(m.start, m.called));
        toInit.push_back(Ms(m.called, m.initStart));
        init.push_back(Ms(m.initStart, m.initEnd));
        afterInit.push_back(Ms(m.initEnd, m.ready));
    }
};

struct Row {
    int filters;
    Phases image, plain;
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

std::vector<int> ParseSizes(const char* text) {
    std::vector<int> sizes;
    for (const char* p = text; *p != '\0';) {
        char* end = NULL;
        const long v = std::strtol(p, &end, 10);
        if (end == p) break;
        if (v > 0 && v <= 100000) sizes.push_back(static_cast<int>(v));
        p = (*end == ',') ? end + 1 : end;
    }
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 31;
    std::vector<int> sizes = {3, 50, 500};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--sizes") == 0 && i + 1 < argc) {
            sizes = ParseSizes(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: open_cost_bench [--runs N] [--sizes 3,50,500]\n");
            return 2;
        }
    }

    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency(&freq);
    g_ticksPerMs = static_cast<double>(freq.QuadPart) / 1000.0;

    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = HostProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.hCursor = ::LoadCursorA(NULL, MAKEINTRESOURCEA(32512));   // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "ImageSaveBenchHost";
    ::RegisterClassA(&wc);
    Setup setup;
    setup.host = ::CreateWindowExA(0, wc.lpszClassName, "Drawing", WS_OVERLAPPEDWINDOW, 0, 0, 800,
                                   600, NULL, NULL, wc.hInstance, NULL);
    if (setup.host == NULL) {
        std::fprintf(stderr, "open_cost_bench: no host window\n");
        return 1;
    }
    ::ShowWindow(setup.host, SW_SHOWNORMAL);
    ::UpdateWindow(setup.host);
    g_host = setup.host;
    setup.folder = MakeFolder();

#ifdef IMAGESAVE_BENCH_HAVE_DIALOG
    CWnd owner;
    owner.Attach(setup.host);
#endif

    std::vector<Row> rows;
    for (int filters : sizes) {
        setup.hostFilter = HostFilter(filters);
        setup.nulFilter = NulFilter(setup.hostFilter);
        setup.fileTypes = FileTypes(filters);
        Row row;
        row.filters = filters;
        // One warm-up opening of each, then alternate, swapping the order every pair.
#ifdef IMAGESAVE_BENCH_HAVE_DIALOG
        OpenImageSave(setup, &owner);
#endif
        OpenPlain(setup);
        for (int r = 0; r < runs; ++r) {
#ifdef IMAGESAVE_BENCH_HAVE_DIALOG
            if (r % 2 == 0) {
                row.image.Add(OpenImageSave(setup, &owner));
                row.plain.Add(OpenPlain(setup));
            } else {
                row.plain.Add(OpenPlain(setup));
                row.image.Add(OpenImageSave(setup, &owner));
            }
#else
            row.plain.Add(OpenPlain(setup));
#endif
        }
        rows.push_back(row);
        std::fprintf(stderr, "open_cost_bench: %d filters done\n", filters);
    }

#ifdef IMAGESAVE_BENCH_HAVE_DIALOG
    owner.Detach();
#endif
    ::DestroyWindow(setup.host);

    std::printf("### Opening the dialog, under Wine\n\n");
    std::printf("Medians of %d openings each, alternated in one process, after one warm-up opening "
                "of each; milliseconds from the call to the first idle of the dialog's modal loop "
                "(initialised, shown, waiting for input). Explorer style; the same filter list, "
                "initial name, folder, flags and owner; the plain dialog has a hook that passes "
                "everything on.\n\n",
                runs);
    std::printf("| filters | CImageSaveExt, ms (quartiles) | GetSaveFileNameA, ms (quartiles) "
                "| ratio of the medians |\n|--:|--:|--:|--:|\n");
    for (const Row& row : rows) {
#ifdef IMAGESAVE_BENCH_HAVE_DIALOG
        const double plain = Median(row.plain.open);
        const double image = Median(row.image.open);
        std::printf("| %d | %s | %s | %.3f |\n", row.filters, Spread(row.image.open).c_str(),
                    Spread(row.plain.open).c_str(), plain > 0 ? image / plain : 0.0);
#else
        std::printf("| %d | (not built) | %s | |\n", row.filters, Spread(row.plain.open).c_str());
#endif
    }

    std::printf("\nWhere the time goes (medians, ms): construction of the object; from the call of "
                "the dialog function to the initialisation (the hook's WM_INITDIALOG, for "
                "CImageSaveExt its OnInitDialog); the initialisation itself; from its end to the "
                "first idle.\n\n");
    std::printf("| filters | dialog | construction | to initialisation | initialisation | "
                "after initialisation |\n|--:|---|--:|--:|--:|--:|\n");
    int failed = 0;
    for (const Row& row : rows) {
        const struct {
            const char* name;
            const Phases* p;
        } kinds[] = {{"CImageSaveExt", &row.image}, {"GetSaveFileNameA", &row.plain}};
        for (const auto& k : kinds) {
            failed += k.p->failed;
            if (k.p->open.empty()) continue;
            std::printf("| %d | %s | %.3f | %.2f | %.2f | %.2f |\n", row.filters, k.name,
                        Median(k.p->construct), Median(k.p->toInit), Median(k.p->init),
                        Median(k.p->afterInit));
        }
    }
    if (failed > 0) {
        std::printf("\n%d opening(s) never reached an idle dialog and are left out.\n", failed);
    }
    return 0;
}
