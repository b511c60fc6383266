// The library's start-up order and the hand-over to the access report.
#include "reporting/Tallyday.h"

#include "base/Log.h"

namespace Vorlane {
ReportingPlatform& Tallyday::Platform() {
    // Created on first use and not reset by End, so a later start reuses the last platform given.
    static ReportingPlatform platform;
    return platform;
}

void Tallyday::UsePlatform(ReportingPlatform platform) {
    Platform() = std::move(platform);
}

void Tallyday::End() {
    accessor.reset();
    referrer.reset();
    identifier.reset();
}

void Tallyday::AfterSceneLoad() {
    initialize();
}

std::string Tallyday::CustomUserID() {
    // End leaves identifier null, so a call after it starts the library again.
    if (!identifier) initialize();
    return identifier->CustomUser();
}

void Tallyday::initialize() {
    Log::Info("[TALLYDAY] INIT");
    // All three holders are made before either is initialized, since a ready callback may run
    // inside initialize() and OnAccessReady uses accessor without a null check.
    identifier = std::make_unique<Identifier>(Platform(), OnIdentifierReady);
    referrer = std::make_unique<Referrer>(OnReferrerReady);
    accessor = std::make_unique<Accessor>(Platform());
    identifier->initialize();
    referrer->initialize();
}

void Tallyday::OnIdentifierReady() {
    TryToSetAccessReady();
}
void Tallyday::OnReferrerReady() {
    TryToSetAccessReady();
}

void Tallyday::TryToSetAccessReady() {
    // Whichever holder becomes ready last gets through; the earlier callback finds the other not
    // ready and does nothing.
    if (IsReadyToAccess()) OnAccessReady();
}

bool Tallyday::IsReadyToAccess() {
    return identifier && referrer && identifier->IsIdentifierReady() && referrer->IsReferrerReady();
}

void Tallyday::OnAccessReady() {
    if (!accessor->DidAccessToday()) accessor->CreateFormAndPost();
}
} // namespace Vorlane
