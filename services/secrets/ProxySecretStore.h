#pragma once

// The secret-store module (libZRSECRETS.so beside the program): the desktop
// secret store's library comes with it, so a start that never touches the
// proxy's user name does not map that library. Loaded on first use by
// services/ProxyCredentialStore.cpp.

inline constexpr const char* kSecretStoreModuleFile = "libZRSECRETS.so";
inline constexpr const char* kStoreProxyUserName = "orvelStoreProxyUser";
inline constexpr const char* kLoadProxyUserName = "orvelLoadProxyUser";

class QString;

// The module's exports, with the meaning of StoreProxyUser and LoadProxyUser.
using StoreProxyUserFunction = bool (*)(const QString& host, const QString& user);
using LoadProxyUserFunction = bool (*)(const QString& host, QString* user);
