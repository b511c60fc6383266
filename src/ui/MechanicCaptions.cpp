// A caption counts as told when it is shown; one cut short by a reload is not told again.
#include "ui/MechanicCaptions.h"

#include "board/GameController.h"
#include "pieces/PieceTags.h"
#include "pieces/Tile.h"
#include "platform/Prefs.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "ui/Notice.h"

// Teaches each mechanic once, when a board first holds it. Attach gives each lesson a notice on
// its layout node. At the start of play OnPlayStart hides what is up, collects the lessons that
// have a notice, a stored value of 0 and a mechanic OnBoard finds, and hands them to Tell, which
// shows them in turn. Without a GameController nothing is due.
bool MechanicCaptions::OnBoard(Mechanic m) {
    const GameController* gc = GameController::instance;
    if (!gc) return false;
    auto anyTile = [gc](TileInfo kind) {
        for (const auto& row : gc->tileList)
            for (const Tile* t : row)
                if (t && t->tileInfo == kind) return true;
        return false;
    };
    switch (m) {
    case Mechanic::Arrow:
        return anyTile(TileInfo::DIRECTION_CHANGER);
    case Mechanic::Teleport:
        return anyTile(TileInfo::TELEPORT);
    case Mechanic::Coin:
        return gc->gameObject->GetWorld()->FindWithTag(PieceTags::Coin) != nullptr;
    case Mechanic::Key:
        return !gc->keyCells.empty();
    }
    return false;
}

MechanicCaptions* MechanicCaptions::Attach(SceneObject& root) {
    auto* c = root.AddComponent<MechanicCaptions>();
    for (Lesson& l : c->lessons) {
        const char* node = l.mechanic == Mechanic::Arrow      ? "captionArrow"
                           : l.mechanic == Mechanic::Teleport ? "captionTeleport"
                           : l.mechanic == Mechanic::Coin     ? "captionCoin"
                                                              : "captionKey";
        l.line = Notice::On(root.Find(node), 3.5);
    }
    return c;
}

void MechanicCaptions::OnPlayStart() {
    Hide();
    // Tell keeps these pointers across its waits, so lessons must not change size while it runs.
    std::vector<Lesson*> due;
    for (Lesson& l : lessons)
        if (l.line && Prefs::GetInt(l.prefKey, 0) == 0 && OnBoard(l.mechanic)) due.push_back(&l);
    if (!due.empty()) StartRoutine(Tell(std::move(due)));
}

void MechanicCaptions::Hide() {
    StopAllRoutines();
    for (Lesson& l : lessons)
        if (l.line) l.line->Hide();
}

Routine MechanicCaptions::Tell(std::vector<Lesson*> due) {
    for (Lesson* l : due) {
        l->line->Show();
        Prefs::SetInt(l->prefKey, 1);
        // The whole life of a notice: one fade in, the hold, and a fade out twice as long. With
        // 3.5 and 0.15 that is 3.95 seconds.
        co_await WaitSeconds{l->line->holdSeconds + 3 * l->line->fadeSeconds};
    }
}
