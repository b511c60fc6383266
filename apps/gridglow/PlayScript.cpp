// Loading and pacing of the program's play scripts.
#include "PlayScript.h"

#include "base/Log.h"
#include "scenes/InterfaceControl.h"

PlayScript::PlayScript(World& world) : pointer(world) {}

Result<void> PlayScript::Load(const std::string& text) {
    auto script = ParseScript(text);
    if (!script) return Failure(script.Error());
    for (const ScriptCommand& c : *script)
        if (!c.IsPointerOnly() && c.kind != ScriptCommand::Kind::TAP)
            return Failure(c.Error("played only by the scenario runner"));
    commands.assign(script->begin(), script->end());
    return {};
}

void PlayScript::BeforeFrame(double dt) {
    if (waitLeft > 0) waitLeft -= dt;
    while (!commands.empty() && pointer.Idle() && waitLeft <= 0) {
        ScriptCommand c = std::move(commands.front());
        commands.pop_front();
        if (c.kind == ScriptCommand::Kind::WAIT) {
            waitLeft = c.seconds;
        } else if (!QueuePointer(c, pointer)) {
            // A tap on a control lands on its centre as it is now, shown or not, as a finger's.
            InterfaceControl control = InterfaceControl::Find(c.control);
            if (!control.Found()) {
                Log::Error(c.Error("no control named \"" + c.control + "\""));
                continue;
            }
            pointer.Press(control.Centre());
            pointer.Release();
        }
    }
}
