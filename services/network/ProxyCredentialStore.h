#pragma once

#include <QString>

// The proxy's user name lives in the desktop's secret store (the one the
// desktop session runs), under the proxy's host. Where no store runs, the
// proxy file keeps it enciphered instead.
// Both calls wait for the store's answer in a local event loop.

// True when the store took the name; an empty name removes the entry.
bool StoreProxyUser(const QString& host, const QString& user);
// The stored name, or empty when none is stored or no store runs.
QString LoadProxyUser(const QString& host);
