// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's machine without the window: one program, its assembly, the
// run commands with their history, the user's edits, and what the page
// shows after each. The page's worker drives it.
//
// Slices. JavaScript can only hear Stop between two calls, so a run-type
// command is begun (Begin) and then carried on slice by slice (Continue),
// each slice the run loop with a step limit. A slice that ends on its limit
// ends as nothing else would: the loop looks at HLT, the end of the code,
// breakpoints and the command's own stops first, so a run cut into slices
// ends exactly where and as one run ends. The command's request (the level
// of Step Over, the SP of Step Out) is fixed when it begins. Slow Run is
// one instruction a slice, at the page's pace.

#include "assembler/AssembledProgram.h"
#include "assembler/AssemblyOptions.h"
#include "control/ExecutionControl.h"
#include "control/FlagExplanation.h"
#include "control/History.h"
#include "control/Simulator.h"
#include "control/StackNotes.h"
#include "control/StopChanges.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::web {

struct AssemblyMessage {
    int Line = 0;
    std::string Message;
};

struct AssembleOutcome {
    bool Ok = false;
    std::vector<AssemblyMessage> Errors; // the classic syntax stops at its first
    std::vector<AssemblyMessage> Notes;  // the extended syntax's notes
    std::string Text;                    // the text after the label split, LF line breaks
    std::string Listing;                 // CR LF rows
    std::string Hint;                    // the extended syntax's hint after a classic failure
};

// Where the session stands, for the page.
enum class SessionPhase { Idle, Running, Slow, Stopped, Halted };

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The Assemble command on source (any line breaks) with the syntax
    // ("classic", "extended") and processor model ("classic", "full",
    // "intel") given; a name not known keeps the present one.
    AssembleOutcome Assemble(const std::string& source, const std::string& syntax,
                             const std::string& cpu, int radix);

    // Starts a command by name: "run", "slowRun", "step", "stepOver",
    // "stepOut", "runToCursor" (line), "stepBack", "runBack", "reset".
    // Returns true when it goes on in slices (Continue).
    bool Begin(const std::string& command, int line);
    // One slice of at most steps instructions (one for Slow Run); true while
    // the command goes on.
    bool Continue(double steps);
    // Ends the command in progress as Stop does.
    void Stop();
    bool Busy() const { return Active != Activity::None; }

    // Source lines (from 1) that hold a breakpoint.
    void SetBreakpoints(const std::vector<int>& lines);
    // The user's edits; false for a name not known.
    bool SetRegister(const std::string& name, int value);
    bool SetFlag(const std::string& name, bool on);
    void SetMemory(int address, int value);
    // Memory Clear: every byte 0; the run commands wait for the next assembly
    // (Step Back still goes to before it).
    void ClearMemory();
    void SetPort(int port, int value);
    // TRAP, RST7.5 and INTR: an edge when on; RST6.5 and RST5.5 held or
    // released; SID the serial input's level.
    bool SetInterrupt(const std::string& name, bool on, int intrRst);

    // The chips on the ports, each "KIND@BASE" with its wiring after commas
    // ("8279@C0,digits=8"), as pelmora-run's --device takes them; all or
    // none: the refusal, or empty.
    std::string SetDevices(const std::vector<std::string>& wanted);
    // A key of the kit's keypad (a KitKeypad name, or "3Ah") on the first
    // 8279: pressed and held (down), released, or both (a click).
    enum class KeyAction { Down, Up, Click };
    bool KitKey(const std::string& key, KeyAction action);
    // What the outside world puts on a port: the pins of an 8255 input port
    // (switches), else the plain port's latch.
    void SetSwitches(int port, int value);

    // Intel HEX of from..to, or of the program when from > to.
    std::string ExportHex(int from, int to) const;
    // The message of a refusal, or empty; Message() tells what was loaded.
    std::string ImportHex(const std::string& text, const std::string& name);
    bool LoadData(const std::string& text);
    std::string SaveData(int from, int to, const std::string& now) const;

    // The line explaining the last instruction's flags, when the present
    // state came from one.
    std::optional<FlagExplanation> ExplainLast();

    // What the page shows.
    const MachineState& Machine() const { return Sim->Machine; }
    const StopChanges& Changes() const { return *Changed; }
    SessionPhase Phase() const;
    int Line() const { return ShownLine; }
    // The run commands may start: assembled, and no Clear since.
    bool Ready() const { return Program.has_value() && ProgramReady; }
    const std::string& Report() const { return ReportText; }
    const std::string& Message() const { return MessageText; }
    const std::optional<FlagExplanation>& Explanation() const { return Explained; }
    std::int64_t Steps() const { return LastSteps; }
    AssemblySyntax Syntax() const { return Options.Syntax; }
    std::vector<StackWord> Stack(int count) const;
    // The last instruction's machine cycles, when the present state came from one.
    std::optional<ExecutedCycles> LastCycles();
    bool CanStepBack() const;

    class Host;

private:
    enum class Activity { None, Run, Slow };

    void BeginCommand();
    void EndRun(const RunOutcome& outcome);
    void Finish();
    void SingleStep();
    // Stack notes for the one instruction from before to the machine now.
    void NoteStep(const MachineState& before);
    void GoBack(RunCommand command);

    std::unique_ptr<Simulator> Sim;
    ExecutionControl Control;
    History Past;
    std::unique_ptr<StopChanges> Changed;
    std::unique_ptr<Host> RunHost;
    StackNotes Notes;
    std::optional<AssembledProgram> Program;
    AssemblyOptions Options;
    std::vector<int> BreakpointLines;

    Activity Active = Activity::None;
    RunCommand Command = RunCommand::Run;
    RunRequest Request;
    std::uint16_t StopAddress = 0; // the one temporary stop of Request
    std::int64_t CommandSteps = 0;
    bool MidProgram = false; // the program stands somewhere between its start and end
    bool ProgramReady = false;
    int ShownLine = 0;
    std::string ReportText;
    std::string MessageText;
    std::optional<FlagExplanation> Explained;
    std::int64_t LastSteps = 0;
};

} // namespace pelmora::web
