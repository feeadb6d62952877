// My page and the side menu at 1280x800 with the shipped Bible and a linked profile:
// - My page first shown: built, laid out and painted (target < 50 ms);
// - the side menu opened over it, then every frame of its slide (target: none over 16 ms);
// - a language switch that retranslates My page and the open menu, to the painted frame
//   (target < 50 ms);
// - a theme switch with both shown, for the theme-switch budget (restyle < 20 ms).
// Figures are the UI thread's own time (the wall clock's medians beside them).
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_my_page

#include "bench/bench_support.h"
#include "bench/widget_bench.h"

#include "app/core/clock.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/drawer/app_drawer.h"
#include "app/screens/my_page/settings_screen.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/bible_service.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/firestore_sync_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/settings/app_settings.h"
#include "app/theme/app_fonts.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/side_menu_overlay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace ostrel;

namespace {

constexpr int kRounds = 15;

// The UI thread's own time: the machine may be shared, and waiting for a core is not work.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

std::vector<double> wallTimes; // of the frames measured, beside the thread times returned

// Runs the step, then lays out and paints what it changed (all of the window when `whole`):
// the UI thread's milliseconds to the painted frame.
template <class Step>
double frameOf(QWidget &window, Step step, bool whole = true)
{
    QElapsedTimer timer;
    timer.start();
    const double start = threadMs();
    step();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (whole)
        window.repaint();
    QCoreApplication::processEvents();
    wallTimes.push_back(timer.nsecsElapsed() / 1e6);
    return threadMs() - start;
}

// The wall-clock median of the frames measured since the last call.
double wallMedian()
{
    const double median = bench::median(wallTimes);
    wallTimes.clear();
    return median;
}

double maxOf(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    loadAppFonts(QStringLiteral(OSTREL_SOURCE_DIR "/assets/fonts"));
    FileAssetSource assets(QStringLiteral(OSTREL_SOURCE_DIR));
    BibleService bible(&assets);
    bench::run(bible.useTranslation(QStringLiteral("hlv")));

    QTemporaryDir folder;
    ProfileService profiles(folder.filePath(QStringLiteral("profiles")), &bible);
    bench::run(profiles.initialize());
    const UserProfile ann = bench::run(profiles.createProfile(QStringLiteral("Ann"))).profile;
    bench::run(profiles.selectProfile(ann.id));
    bench::run(profiles.updateProfile(ann.copyWith(
        {.linkedAccountId = QStringLiteral("uid-1"), .linkedAccountEmail = QStringLiteral("ann@example.org")})));
    AuthService auth;
    bench::run(auth.initialize());
    FirestoreSyncService sync(&profiles, nullptr);
    bench::run(sync.initialize());
    AppSettings settings(folder.filePath(QStringLiteral("settings")));
    bench::run(settings.load());
    const ScreenServices services{.profiles = &profiles,
                                  .bible = &bible,
                                  .assets = &assets,
                                  .settings = &settings,
                                  .auth = &auth,
                                  .sync = &sync,
                                  .clock = &Clock::instance()};

    QWidget window;
    window.resize(1280, 800);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    AppCopyScope::provide(&window, AppCopy(UiLanguage::en));
    ThemeApplier::apply(&window, AppTheme::lightTheme());
    window.show();
    QCoreApplication::processEvents();

    SettingsScreen *page = nullptr;
    std::vector<double> firstShown;
    for (int i = 0; i < kRounds; ++i) {
        delete page;
        QCoreApplication::processEvents();
        firstShown.push_back(frameOf(window, [&] {
            page = new SettingsScreen(services, [] {});
            column->addWidget(page);
        }));
    }
    std::printf("My page first shown (built, laid out, painted): median %.2f ms, worst %.2f ms (target < 50 ms); "
                "wall median %.2f ms\n",
                bench::median(firstShown), maxOf(firstShown), wallMedian());

    // The menu: opening it, then each frame of its slide in and out, paced as 60 frames a second.
    std::vector<double> opening, slideFrames, firstFrames;
    for (int i = 0; i < kRounds; ++i) {
        SideMenuOverlay *menu = nullptr;
        opening.push_back(frameOf(window, [&] {
            auto *drawer = new AppDrawer(services, [] {}, [] {});
            menu = OverlayHost::of(&window)->openSideMenu(drawer);
        }));
        QVariantAnimation *slide = menu->slide();
        slide->pause();
        const int duration = slide->duration();
        for (int t = 0; t <= duration; t += 16) {
            const double ms = frameOf(window, [&] { slide->setCurrentTime(std::min(t, duration)); }, false);
            (t == 0 ? firstFrames : slideFrames).push_back(ms);
        }
        slide->setCurrentTime(duration);
        QCoreApplication::processEvents();
        if (i + 1 < kRounds) {
            menu->dismiss();
            for (int guard = 0; guard < 1000 && OverlayHost::of(&window)->sideMenu(); ++guard) {
                if (QVariantAnimation *out = menu->slide(); out && out->state() == QAbstractAnimation::Running)
                    out->setCurrentTime(out->duration());
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
    std::printf("Side menu opened (built, first frame): median %.2f ms, worst %.2f ms\n", bench::median(opening),
                maxOf(opening));
    std::printf("Side menu slide, %zu frames: median %.2f ms, worst %.2f ms (target: none over 16 ms); its first frame "
                "median %.2f ms, worst %.2f ms; wall median of all opening and slide frames %.2f ms\n",
                slideFrames.size(), bench::median(slideFrames), maxOf(slideFrames), bench::median(firstFrames),
                maxOf(firstFrames), wallMedian());

    // The menu stays open over My page for the switches.
    std::vector<double> language;
    const UiLanguage languages[] = {UiLanguage::nw, UiLanguage::en};
    for (int i = 0; i < kRounds * 2; ++i)
        language.push_back(
            frameOf(window, [&] { AppCopyScope::provide(&window, AppCopy(languages[i % 2])); }));
    std::printf("Language switch, My page and the open menu retranslated and painted: median %.2f ms, worst %.2f ms "
                "(target < 50 ms); wall median %.2f ms\n",
                bench::median(language), maxOf(language), wallMedian());

    std::vector<double> restyle, theme;
    for (int i = 0; i < kRounds * 2; ++i) {
        QElapsedTimer apply;
        theme.push_back(frameOf(window, [&] {
            apply.start();
            ThemeApplier::apply(&window, i % 2 ? AppTheme::lightTheme() : AppTheme::darkTheme());
            restyle.push_back(apply.nsecsElapsed() / 1e6);
        }));
    }
    std::printf("Theme switch, My page and the open menu: median %.2f ms restyle (wall; target < 20 ms), whole frame "
                "median %.2f ms, worst %.2f ms; wall median %.2f ms\n",
                bench::median(restyle), bench::median(theme), maxOf(theme), wallMedian());
    return 0;
}
