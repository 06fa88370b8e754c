// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/MenuTable.h"

namespace pelmora {

namespace {

// Holds the window's menu titles and commands as constant tables and hands them out read-only.
// Titles gives the menus in bar order, Rows gives one row per command, and a row joins its title
// through the MenuId they share. InIdOrder is checked while compiling, so RowOf can use a
// command's id directly as an index instead of searching. A new command therefore needs its id and
// its row at the same position. Nothing is built or changed at run time, so no call has to come
// before another.
constexpr MenuTitle Titles[] = {
    {MenuId::File, "mnuFile", "&File"},    {MenuId::Edit, "mnuEdit", "&Edit"},
    {MenuId::View, "mnuView", "&View"},    {MenuId::Cpu, "mnuCPU", "&CPU"},
    {MenuId::Tools, "mnuTools", "&Tools"}, {MenuId::Memory, "mnuMemory", "&Memory"},
    {MenuId::Help, "mnuHelp", "&Help"},    {MenuId::Bar, nullptr, nullptr},
};

using enum CommandId;
using enum MenuId;
// One-letter names for the kinds keep the kind column of the rows narrow. An Item carries no check
// mark and no menu of its own.
constexpr auto I = CommandKind::Item;
// For rows that hold an on/off state, such as PrintInColour, ExtendedSyntax and FullSet.
constexpr auto T = CommandKind::Toggle;
// Rows of this kind have no keys here: choosing one opens a further menu, whose entries are not in
// this table.
constexpr auto S = CommandKind::Submenu;

// clang-format off
constexpr MenuRow Rows[] = {
    {New,              File,   0, I, "mnuNew",              "&New",                      {"Ctrl+N"}},
    {Open,             File,   1, I, "mnuOpen",             "&Open...",                  {"Ctrl+O"}},
    {Save,             File,   1, I, "mnuSave",             "&Save",                     {"Ctrl+S"}},
    {SaveAs,           File,   1, I, "mnuSaveAs",           "Save &As...",               {}},
    {RecentFiles,      File,   2, S, "mnuRecent",           "&Recent Files",             {}},
    {Examples,         File,   2, S, "mnuExamples",         "&Examples",                 {}},
    {ExportListing,    File,   3, I, "mnuExportListing",    "Export &Listing...",        {}},
    {Print,            File,   4, I, "mnuPrint",            "&Print...",                 {"Ctrl+P"}},
    {PrintPreview,     File,   4, I, "mnuPrintPreview",     "Print Pre&view...",         {}},
    {ExportPdf,        File,   4, I, "mnuExportPdf",        "Export P&DF...",            {}},
    {PrintInColour,    File,   4, T, "mnuPrintInColour",    "Print in &Colour",          {}},
    {Exit,             File,   5, I, "mnuExit",             "Exit",                      {}},

    {Undo,             Edit,   0, I, "mnuUndo",             "&Undo",                     {"Ctrl+Z"}},
    {Redo,             Edit,   0, I, "mnuRedo",             "&Redo",                     {"Ctrl+Shift+Z", "Ctrl+Y"}},
    {Cut,              Edit,   1, I, "mnuCut",              "Cu&t",                      {"Ctrl+X"}},
    {Copy,             Edit,   1, I, "mnuCopy",             "&Copy",                     {"Ctrl+C"}},
    {Paste,            Edit,   1, I, "mnuPaste",            "&Paste",                    {"Ctrl+V"}},
    {SelectAll,        Edit,   2, I, "mnuSelectAll",        "&Select All",               {"Ctrl+A"}},
    {Find,             Edit,   3, I, "mnuFind",             "&Find...",                  {"Ctrl+F"}},
    {Replace,          Edit,   3, I, "mnuReplace",          "R&eplace...",               {"Ctrl+H"}},

    // Ctrl+= is Zoom In's key without Shift on most keyboards.
    {ZoomIn,           View,   0, I, "mnuZoomIn",           "Zoom &In",                  {"Ctrl++", "Ctrl+="}},
    {ZoomOut,          View,   0, I, "mnuZoomOut",          "Zoom &Out",                 {"Ctrl+-"}},
    {ZoomReset,        View,   0, I, "mnuZoomReset",        "&Normal Size",              {"Ctrl+0"}},
    {ValuesView,       View,   1, I, "mnuValues",           "&Values",                   {}},
    {TimingDiagram,    View,   1, I, "mnuTimingDiagram",    "&Timing Diagram",           {}},

    {Assemble,         Cpu,    0, I, "mnuCompile",          "&Assemble",                 {"F4"}},
    {ExtendedSyntax,   Cpu,    0, T, "mnuExtendedSyntax",   "E&xtended Syntax",          {}},
    {Radix,            Cpu,    0, S, "mnuRadix",            "&Numbers Without a Suffix", {}},
    {Run,              Cpu,    1, I, "mnuRun",              "&Run",                      {"F5"}},
    {SlowRun,          Cpu,    1, I, "mnuSlowRun",          "S&low Run",                 {"F3"}},
    {SingleStep,       Cpu,    1, I, "mnuSingleStep",       "&Single Step",              {"F8"}},
    {Stop,             Cpu,    2, I, "mnuHalt",             "&Stop",                     {}},
    {Reset,            Cpu,    2, I, "mnuReset",            "&Reset",                    {}},
    // The debugger's keys follow Single Step's F8.
    {ToggleBreakpoint, Cpu,    3, I, "mnuToggleBreakpoint", "Toggle &Breakpoint",        {"F9"}},
    {ClearBreakpoints, Cpu,    3, I, "mnuClearBreakpoints", "Clear All Brea&kpoints",    {"Ctrl+Shift+F9"}},
    {StepOver,         Cpu,    4, I, "mnuStepOver",         "Step O&ver",                {"Shift+F8"}},
    {StepOut,          Cpu,    4, I, "mnuStepOut",          "Step O&ut",                 {"Ctrl+Shift+F8"}},
    {RunToCursor,      Cpu,    4, I, "mnuRunToCursor",      "Run to &Cursor",            {"Ctrl+F8"}},
    {StepBack,         Cpu,    5, I, "mnuStepBack",         "Step &Back",                {"F7"}},
    {RunBack,          Cpu,    5, I, "mnuRunBack",          "R&un Back",                 {"Shift+F7"}},
    {Listing,          Cpu,    6, I, "mnuListing",          "Lis&ting",                  {"Ctrl+L"}},
    {Processor,        Cpu,    7, S, "mnuProcessor",        "&Processor",                {}},
    {FullSet,          Cpu,    7, T, "mnuFullSet",          "&Full 8085 Instruction Set", {}},
    {Interrupts,       Cpu,    7, I, "mnuInterrupts",       "&Interrupts...",            {}},
    {Clock,            Cpu,    8, S, "mnuClock",            "Cl&ock",                    {}},

    {Calculator,       Tools,  0, I, "mnuCalculator",       "C&alculator",               {}},
    {DelayDesigner,    Tools,  0, I, "mnuDelay",            "&Delay Designer",           {}},
    {CodeAssistant,    Tools,  0, I, "mnuCodeAssistant",    "&Code Assistant",           {}},
    {CheckProgram,     Tools,  1, I, "mnuCheckProgram",     "Check &Program",            {}},
    {Kit,              Tools,  2, I, "mnuKit",              "&Kit",                      {}},

    {MemoryClear,      Memory, 0, I, "mnuMemoryClear",      "&Clear",                    {}},
    {AddColumn,        Memory, 0, I, "mnuMemoryAdd",        "&Add Column",               {}},
    {RemoveColumn,     Memory, 0, I, "mnuMemoryRemove",     "&Remove Column",            {}},
    {LoadData,         Memory, 1, I, "mnuLoadData",         "&Load Data File",           {}},
    {SaveData,         Memory, 1, I, "mnuSaveData",         "&Save To Data File...",     {}},
    {ExportHex,        Memory, 2, I, "mnuExportHex",        "&Export Intel HEX...",      {}},
    {ImportHex,        Memory, 2, I, "mnuImportHex",        "&Import Intel HEX...",      {}},

    {HelpContents,     Help,   0, I, "mnuHelpContents",     "Pelmora &Help",             {"F1"}},

    {About,            Bar,    0, I, "mnuAbout",            "&About",                    {}},
};
// clang-format on

// The rows stand in id order, so that a row is found by its id.
constexpr bool InIdOrder() {
    // The loop below can't notice a row missing at the end: without the row for About, the other
    // 58 would still match their positions. Comparing with CommandCount, which is 59 because Count
    // stands after ids 0 to 58, catches that.
    if (std::size(Rows) != CommandCount)
        return false;
    for (std::size_t i = 0; i < std::size(Rows); ++i) {
        // Undo is id 12 and Redo id 13, so swapping their rows puts id 13 at index 12 and fails
        // here. With the size already equal, passing every index also proves that no id is
        // repeated or left out.
        if (IndexOf(Rows[i].Id) != i)
            return false;
    }
    return true;
}
// A misplaced or forgotten row stops the build, so RowOf needs no check of its own at run time.
static_assert(InIdOrder(), "one row per command, in the order of CommandId");

} // namespace

// The span views a constant array that lives as long as the program, so callers may keep it. The
// last entry, Bar, has a null Name and Text; test for that before making strings of them.
std::span<const MenuTitle> MenuTitles() {
    return Titles;
}

// Rows of one menu stand together and their parts never go down, so a single pass can build the
// menus: in View, the step from ZoomReset (part 0) to ValuesView (part 1) is where a separator
// goes. InIdOrder looks at ids alone, so whoever edits the rows has to keep this grouping. Unused
// key slots are null.
std::span<const MenuRow> MenuRows() {
    return Rows;
}

// Takes constant time, since a row's index is its id. The id must be a real command: Count is one
// past the last row and would read beyond the array. The reference stays valid for the whole
// program.
const MenuRow& RowOf(CommandId id) {
    return Rows[IndexOf(id)];
}

} // namespace pelmora
