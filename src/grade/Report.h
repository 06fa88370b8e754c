// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What pelmora-grade writes: grades.csv, report.html and the summary table.

#include "cli/Cases.h"
#include "grade/Grader.h"

#include <string>
#include <vector>

namespace pelmora::grade {

// student,file,passed,total,first failure,T-states,instructions,bytes; a
// cell that a spreadsheet would take for a formula starts with "'".
std::string GradesCsv(const std::vector<Grade>& grades, std::size_t total);

// One self-contained page: its styles and its sorting script inside, no
// link out. The summary table (id "grades", one row per submission, its
// columns sorted by a click on their heading), a histogram of the scores,
// and per submission its cases, the first difference of each side by side.
std::string ReportHtml(const std::vector<Grade>& grades, const std::vector<cli::TestCase>& cases,
                       const std::string& title);

// The table for the terminal: a line per submission, then the totals.
std::string SummaryText(const std::vector<Grade>& grades, std::size_t total);

// &, <, >, " and ' as entities.
std::string HtmlText(std::string_view text);

} // namespace pelmora::grade
