// The publisher's reporting library: started once per run before the first scene, it gathers
// the identifiers and the referrer and, once both are ready, makes the daily access report.
#pragma once

#include <memory>
#include <string>

#include "reporting/Accessor.h"
#include "reporting/Identifier.h"
#include "reporting/Referrer.h"
#include "reporting/ReportingPlatform.h"

namespace Vorlane {
class Tallyday {
  public:
    Tallyday() = delete;

    // The start-up hook: runs once, before the first scene is loaded.
    static void AfterSceneLoad();
    // Starts the library first if it has not started.
    static std::string CustomUserID();

    // What the library reaches the device and the engine through; set by the program (or a
    // test) before the hook runs, and kept until End.
    static void UsePlatform(ReportingPlatform platform);
    // The run is over: holders, pending posts and waits are dropped.
    static void End();

    static void initialize();
    static void OnIdentifierReady();
    static void OnReferrerReady();
    static void TryToSetAccessReady();
    static bool IsReadyToAccess();
    static void OnAccessReady();

    static inline std::unique_ptr<Identifier> identifier;
    static inline std::unique_ptr<Referrer> referrer;
    static inline std::unique_ptr<Accessor> accessor;

  private:
    static ReportingPlatform& Platform();
};
} // namespace Vorlane
