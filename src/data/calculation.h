#pragma once
// The local day cache: the internet check, the two login downloads that
// refill the day's tables, and the identity scrambler's key.
#include "logic/scramble.h"

namespace calculation {

// True when the machine reports a network connection.
bool IsInternetConnected();
// Refills the local result_details with today's declared results.
void DownloadResults();
// Refills the local journal lastten with the agent's bookings of today.
void DownloadLastBookings();

// The one key byte of the stored identity (setting local/scramble_key).
unsigned char identityKey();
// ScrambleText with the identity key.
QString ScrambleIdentity(const QString& text);

} // namespace calculation
