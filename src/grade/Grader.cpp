// SPDX-License-Identifier: GPL-3.0-or-later
#include "grade/Grader.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pelmora::grade {

// Checks submissions against the cases on several threads and returns the grades in the order of
// the list. Workers in GradeAll take the next free index, run GradeOne on that submission and
// store the grade in its own slot, while the calling thread waits for the slots in turn and
// reports them. GradeOne returns a refused submission without running it, stops at an assembly
// error, and otherwise keeps a result for each case.
Grade GradeOne(Submission s, const std::vector<cli::TestCase>& cases,
               const cli::CheckLimits& limits) {
    Grade g;
    g.From = std::move(s);
    if (!g.From.Refusal.empty()) {
        g.FirstFailure = g.From.Refusal;
        return g;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cli::CaseResult r = cli::CheckCase(g.From.Text, cases[i], limits);
        if (r.Outcome == cli::CaseResult::Status::Error && r.AssemblyLine > 0) {
            // The same program fails to assemble for every case.
            g.FirstFailure =
                "does not assemble: line " + std::to_string(r.AssemblyLine) + ": " + r.Error;
            // Empty Results make ReportHtml print FirstFailure in place of a table of cases.
            g.Results.clear();
            break;
        }
        g.TStates += r.TStates;
        g.Instructions += r.Steps;
        g.CodeBytes = std::max(g.CodeBytes, r.CodeBytes);
        if (r.Outcome == cli::CaseResult::Status::Pass) {
            ++g.Passed;
        } else if (g.FirstFailure.empty()) {
            g.FirstFailure =
                cli::CaseTitle(cases[i], i) + ": " + (r.First ? r.First->Text : r.Error);
        }
        g.Results.push_back(std::move(r));
    }
    g.From.Text.clear();
    g.From.Text.shrink_to_fit();
    return g;
}

std::vector<Grade> GradeAll(std::vector<Submission> submissions,
                            const std::vector<cli::TestCase>& cases, const GradeSettings& settings,
                            const std::function<void(std::size_t, const Grade&)>& progress) {
    const std::size_t count = submissions.size();
    std::vector<Grade> grades(count);
    std::vector<char> finished(count, 0);
    // hardware_concurrency may return 0, which is raised to 1 below. There are no more threads
    // than submissions: 8 jobs for 3 files start 3.
    unsigned jobs = settings.Jobs != 0 ? settings.Jobs : std::thread::hardware_concurrency();
    jobs = std::max(
        1u, std::min<unsigned>(jobs, static_cast<unsigned>(std::max<std::size_t>(count, 1))));

    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::condition_variable changed;
    auto work = [&] {
        // The atomic step gives each index to one worker, so a submission is moved from once.
        for (std::size_t i = next++; i < count; i = next++) {
            Grade g = GradeOne(std::move(submissions[i]), cases, settings.Limits);
            const std::lock_guard<std::mutex> hold(lock);
            grades[i] = std::move(g);
            finished[i] = 1;
            changed.notify_one();
        }
    };
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < jobs; ++j) {
        workers.emplace_back(work);
    }
    // Progress in the order of the list, as each one is ready.
    for (std::size_t reported = 0; reported < count; ++reported) {
        std::unique_lock<std::mutex> hold(lock);
        // A wake-up may be for a later slot; the predicate keeps waiting for this one.
        changed.wait(hold, [&] { return finished[reported] != 0; });
        // Released so that slow progress output does not hold up the workers. A finished slot is
        // not written again.
        hold.unlock();
        if (progress) {
            progress(reported + 1, grades[reported]);
        }
    }
    for (std::thread& w : workers) {
        w.join();
    }
    return grades;
}

} // namespace pelmora::grade
