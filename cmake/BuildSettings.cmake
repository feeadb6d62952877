# Settings of the build. Every value can be set at configure time with -D<NAME>=...;
# the defaults are placeholders or empty. No secret belongs here as a default.
set(OSTREL_ADMIN_EMAIL "" CACHE STRING "Administrator e-mail address (empty: nobody is administrator)")
set(OSTREL_DEFAULT_LICENSE_URL "https://creativecommons.org/licenses/by-nc-nd/4.0/" CACHE STRING "Default licence page of a translation")
set(OSTREL_DEFAULT_PUBLISHER_URL "https://example.org/" CACHE STRING "Default publisher page of a translation")
set(OSTREL_SUPPORT_URL "https://example.org/support" CACHE STRING "Support page")
set(OSTREL_PRIVACY_URL "https://example.org/privacy" CACHE STRING "Privacy page")
set(OSTREL_CONTACT_EMAIL "" CACHE STRING "Publisher contact address")
set(OSTREL_ANDROID_APPLICATION_ID "org.example.ostrel" CACHE STRING "Application id named in the sign-in setup notice")
set(OSTREL_HOME_TIME_ZONE "Asia/Ulaanbaatar" CACHE STRING "Home time zone of the primary UI language")
set(OSTREL_NOTIFICATION_APP_NAME "Ostrel" CACHE STRING "Notification display name")
set(OSTREL_NOTIFICATION_AUMID "Ostrel.Ostrel" CACHE STRING "Notification application user-model id")
set(OSTREL_NOTIFICATION_ACTIVATOR_ID "" CACHE STRING "Notification activator id")
set(OSTREL_FIREBASE_API_KEY "" CACHE STRING "Cloud project API key")
set(OSTREL_FIREBASE_APP_ID "" CACHE STRING "Cloud project application id")
set(OSTREL_FIREBASE_SENDER_ID "" CACHE STRING "Cloud project sender id")
set(OSTREL_FIREBASE_PROJECT_ID "" CACHE STRING "Cloud project id")
set(OSTREL_FIREBASE_STORAGE_BUCKET "" CACHE STRING "Cloud project storage bucket")

configure_file(${CMAKE_SOURCE_DIR}/app/core/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/app/core/build_settings.h @ONLY)
