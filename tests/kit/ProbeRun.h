// Small probe programs that tests start in folders they lay out: the probe writes its findings as
// key=value lines on its output, the test starts it, waits for it within a bound and reads them.
#ifndef IMAGESAVE_TESTS_PROBERUN_H
#define IMAGESAVE_TESTS_PROBERUN_H

#include <windows.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace probeio {

using Report = std::map<std::string, std::string>;

// Text of the code page codePage as UTF-16, for the wide calls.
inline std::wstring Widen(const std::string& text, UINT codePage) {
    const int n =
        ::MultiByteToWideChar(codePage, 0, text.c_str(), static_cast<int>(text.size()), NULL, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.c_str(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

// UTF-16 text in the code page codePage, for reports and messages.
inline std::string Narrow(const std::wstring& text, UINT codePage) {
    const int n = ::WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()),
                                        NULL, 0, NULL, NULL);
    std::string narrow(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), &narrow[0], n,
                          NULL, NULL);
    return narrow;
}

// One line of a probe's report.
inline void WriteLine(const std::string& key, const std::string& value) {
    std::printf("%s=%s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

// The key=value lines of a probe's output; other lines are passed over, a later key wins.
inline Report Parse(const std::string& output) {
    Report report;
    size_t pos = 0;
    while (pos < output.size()) {
        size_t end = output.find('\n', pos);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos) report[line.substr(0, eq)] = line.substr(eq + 1);
        pos = end + 1;
    }
    return report;
}

struct Run {
    bool started = false;
    bool finished = false;  // ended within the bound; a probe that did not was stopped
    DWORD exitCode = 1;
    DWORD error = 0;     // why it did not start
    std::string output;  // its standard output and standard error
};

// Starts commandLine (program: the file to run, or empty to take it from the command line) in the
// folder current, with environment (a block for CREATE_UNICODE_ENVIRONMENT, or NULL for this
// process's), and waits at most boundMs for it to end. The output is read on a thread of its own,
// so that a probe that hangs is noticed and stopped.
inline Run Start(const std::wstring& program, std::wstring commandLine, const std::wstring& current,
                 std::vector<wchar_t>* environment, DWORD boundMs) {
    Run run;
    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    HANDLE readEnd = NULL, writeEnd = NULL;
    if (!::CreatePipe(&readEnd, &writeEnd, &sa, 0)) {
        run.error = ::GetLastError();
        return run;
    }
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    run.started = ::CreateProcessW(program.empty() ? NULL : program.c_str(), &commandLine[0], NULL,
                                   NULL, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                   environment != NULL ? environment->data() : NULL,
                                   current.c_str(), &si, &pi) != FALSE;
    if (!run.started) run.error = ::GetLastError();
    ::CloseHandle(writeEnd);
    if (run.started) {
        struct Reader {
            HANDLE pipe;
            std::string* out;
            static DWORD WINAPI Read(LPVOID p) {
                Reader* r = static_cast<Reader*>(p);
                char buffer[4096];
                DWORD got = 0;
                while (::ReadFile(r->pipe, buffer, sizeof buffer, &got, NULL) && got > 0)
                    r->out->append(buffer, got);
                return 0;
            }
        } reader{readEnd, &run.output};
        HANDLE thread = ::CreateThread(NULL, 0, &Reader::Read, &reader, 0, NULL);
        run.finished = ::WaitForSingleObject(pi.hProcess, boundMs) == WAIT_OBJECT_0;
        if (!run.finished) ::TerminateProcess(pi.hProcess, 1);
        ::GetExitCodeProcess(pi.hProcess, &run.exitCode);
        // The pipe ends with the probe; a reader still held by it is stopped before its buffer goes.
        if (thread != NULL && ::WaitForSingleObject(thread, 10000) != WAIT_OBJECT_0)
            ::TerminateThread(thread, 1);
        if (thread != NULL) ::CloseHandle(thread);
        ::CloseHandle(pi.hProcess);
        ::CloseHandle(pi.hThread);
    }
    ::CloseHandle(readEnd);
    return run;
}

}  // namespace probeio

#endif
