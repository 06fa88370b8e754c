// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelmora {

// Every command of the main window, in the order of the menu table
// (MenuTable.cpp). A new command gets an id here and a row there.
enum class CommandId : std::uint8_t {
    // File
    New,
    Open,
    Save,
    SaveAs,
    RecentFiles,
    Examples,
    ExportListing,
    Print,
    PrintPreview,
    ExportPdf,
    PrintInColour,
    Exit,
    // Edit
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    Find,
    Replace,
    // View
    ZoomIn,
    ZoomOut,
    ZoomReset,
    ValuesView,
    TimingDiagram,
    // CPU
    Assemble,
    ExtendedSyntax,
    Radix,
    Run,
    SlowRun,
    SingleStep,
    Stop,
    Reset,
    ToggleBreakpoint,
    ClearBreakpoints,
    StepOver,
    StepOut,
    RunToCursor,
    StepBack,
    RunBack,
    Listing,
    Processor,
    FullSet,
    Interrupts,
    Clock,
    // Tools
    Calculator,
    DelayDesigner,
    CodeAssistant,
    CheckProgram,
    Kit,
    // Memory
    MemoryClear,
    AddColumn,
    RemoveColumn,
    LoadData,
    SaveData,
    ExportHex,
    ImportHex,
    // Help
    HelpContents,
    // On the bar itself
    About,
    Count
};

inline constexpr std::size_t CommandCount = static_cast<std::size_t>(CommandId::Count);

constexpr std::size_t IndexOf(CommandId id) {
    return static_cast<std::size_t>(id);
}

} // namespace pelmora
