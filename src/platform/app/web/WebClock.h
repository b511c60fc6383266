// The browser's wall clock: Date.now() and the page's time zone, with other zones' offsets from
// Intl's zone data.
#pragma once

// Installs the browser's clock as the machine's wall clock.
void InstallWebClock();
