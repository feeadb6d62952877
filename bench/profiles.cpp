// The account screens' figures: the brand logo's first paint (with the decoding of its
// picture) and a later one, the profile chooser shown with 50 profiles, and the account link
// dialog opened, each from construction to painted.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_profiles

#include "bench/bench_support.h"
#include "bench/widget_bench.h"

#include "app/screens/profile_selection/profile_selection_screen.h"
#include "app/services/bible/bible_service.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/firestore_sync_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/app_fonts.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/account_link/account_link_dialog.h"
#include "app/widgets/brand_logo.h"
#include "app/widgets/kit/overlay_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

using namespace ostrel;

namespace {

constexpr int kRounds = 15;
constexpr int kProfiles = 50;

// Runs the step (which shows something) and everything it posted, painting included.
template <class Step>
double timed(Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

void clear(QWidget &window)
{
    for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    loadAppFonts(QStringLiteral(OSTREL_SOURCE_DIR "/assets/fonts"));
    QWidget window;
    window.resize(1280, 800);
    ThemeApplier::apply(&window, AppTheme::lightTheme(), 1.0);
    window.show();
    QCoreApplication::processEvents();
    // The window's first paint (its backing store, the fonts' first glyphs) is not the logo's.
    timed([&] { (new QLabel(QStringLiteral("Ostrel"), &window))->show(); });

    // The logo: the first one decodes the picture; later ones of that size reuse it.
    const double first = timed([&] { (new BrandLogo(112, &window))->show(); });
    std::vector<double> later;
    for (int i = 0; i < kRounds; ++i)
        later.push_back(timed([&] { (new BrandLogo(112, &window))->show(); }));
    std::printf("brand logo 112: first paint with decoding %.2f ms (target < 15 ms); later median %.3f ms "
                "(target < 1 ms)\n",
                first, bench::median(later));
    clear(window);

    QTemporaryDir dir;
    FileAssetSource assets(QStringLiteral(OSTREL_SOURCE_DIR));
    BibleService bible(&assets);
    ProfileService profiles(dir.path(), &bible);
    bench::run(profiles.initialize());
    for (int i = 0; i < kProfiles; ++i)
        bench::run(profiles.createProfile(QStringLiteral("Reader %1").arg(i)));
    AuthService auth(nullptr);
    bench::run(auth.initialize());
    FirestoreSyncService sync(&profiles, nullptr);

    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    std::vector<double> chooser;
    for (int i = 0; i < kRounds; ++i) {
        chooser.push_back(timed([&] { layout->addWidget(new ProfileSelectionScreen(&profiles, &auth, &sync, [] {})); }));
        clear(window);
    }
    std::printf("profile chooser with %d profiles shown: first %.2f ms, median %.2f ms (target < 50 ms)\n", kProfiles,
                chooser.front(), bench::median(chooser));

    const UserProfile profile = profiles.profiles().front();
    std::vector<double> dialog;
    for (int i = 0; i < kRounds; ++i) {
        dialog.push_back(timed([&] {
            OverlayHost::of(&window)->openDialog(new LinkAccountDialog(profile, &auth, &profiles, &sync));
        }));
        OverlayHost::of(&window)->topModal()->dismiss();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("account link dialog open: first %.2f ms, median %.2f ms (target < 30 ms)\n", dialog.front(),
                bench::median(dialog));
    return 0;
}
