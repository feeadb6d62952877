#pragma once

// The services every screen works on. The app root builds one and hands it down by reference;
// it outlives every screen, and each screen hands the same one on to the pages and readers it
// opens, so none of them can work on another service or quietly fall back to a process-wide one.
// A screen reads it at the moment of use: the administrator flag the root keeps current reaches
// screens already open. Widgets take the single service they need from their screen, never this.

namespace ostrel {

class AppSettings;
class AssetSource;
class AuthService;
class BibleService;
class Clock;
class FirestoreSyncService;
class ProfileService;
class VerseOpenBus;

struct ScreenServices {
    ProfileService *profiles = nullptr;
    BibleService *bible = nullptr;
    AssetSource *assets = nullptr; // the shipped files the side-by-side columns read
    AppSettings *settings = nullptr;
    AuthService *auth = nullptr;          // none: no account features
    FirestoreSyncService *sync = nullptr; // none: no account features
    VerseOpenBus *bus = nullptr;          // a tapped reminder's verse on its way to home
    Clock *clock = nullptr;
    bool isAdmin = false; // the confirmed administrator; kept current by the app root
};

} // namespace ostrel
