// Component helpers that reach the world: routines and delayed calls.
#include "platform/Component.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "base/Log.h"

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"

// Hands a component's routines and delayed calls to the World of its object, and records in a
// routine's promise what it waits for. Starting work does nothing on a destroyed component or one
// without an object or world; stopping and cancelling do not look at the destroyed flag.
void Component::StartRoutine(Routine routine) {
    if (destroyed || !gameObject || !gameObject->GetWorld()) return;
    gameObject->GetWorld()->AddRoutine(this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (gameObject && gameObject->GetWorld()) gameObject->GetWorld()->StopRoutines(this);
}

// The world gets an absolute time: a delay of 1.5 asked for at 12.0 becomes 13.5.
void Component::Invoke(const std::string& operation, double delaySeconds) {
    if (destroyed || !gameObject || !gameObject->GetWorld()) return;
    gameObject->GetWorld()->AddInvoke(this, operation, Time::time + delaySeconds);
}

void Component::CancelInvoke(const std::string& operation) {
    if (gameObject && gameObject->GetWorld()) gameObject->GetWorld()->CancelInvoke(this, operation);
}

bool Component::IsInvoking(const std::string& operation) const {
    return gameObject && gameObject->GetWorld() &&
           gameObject->GetWorld()->IsInvoking(this, operation);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed && gameObject && gameObject->ActiveInHierarchy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::Seconds;
    h.promise().resumeAt = Time::time + seconds;
}

// Stores the frame in which the wait began, not the one to resume in.
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::NextFrame;
    h.promise().waitFrame = Time::frameCount;
}

void RoutineEscaped() {
    std::string what = "an exception of unknown type";
#if defined(__cpp_exceptions) // a build without exceptions stops at the throw instead
    try {
        // Rethrowing is how the text of a stored exception is reached; one not derived from
        // std::exception keeps the default text.
        if (auto e = std::current_exception()) std::rethrow_exception(e);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
#endif
    Log::Error("A routine ended by an exception: " + what);
    std::abort();
}
