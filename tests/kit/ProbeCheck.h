// A test's run of a probe program: it must start, end within the bound and exit 0; its report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeRun.h"

namespace probeio {

// probeio::Start with its arguments, the outcome expected, the report parsed (empty when it failed).
inline Report RunChecked(const std::wstring& program, const std::wstring& commandLine,
                         const std::wstring& current, std::vector<wchar_t>* environment,
                         DWORD boundMs) {
    const Run run = Start(program, commandLine, current, environment, boundMs);
    const std::string what = Narrow(program.empty() ? commandLine : program, CP_UTF8);
    EXPECT_TRUE(run.started) << what << " error " << run.error;
    if (run.started) {
        EXPECT_TRUE(run.finished) << what << " hung; output:\n" << run.output;
        EXPECT_EQ(0u, run.exitCode) << what << " output:\n" << run.output;
    }
    return Parse(run.output);
}

}  // namespace probeio
