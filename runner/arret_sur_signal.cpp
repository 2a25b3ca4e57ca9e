/*
 * Carries SIGTERM and SIGINT into the Qt event loop through a socket pair: the handler writes to
 * one end, the notifier watches the other and lire() emits the Qt signal. The pair is
 * process-wide, so one instance may exist at a time.
 */
#include "arret_sur_signal.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler only writes one byte: everything else happens in the event loop.
int s_paire[2] = {-1, -1};

void surSignal(int) {
    const char octet = 1;
    [[maybe_unused]] const auto ecrit = ::write(s_paire[0], &octet, 1);
}

} // namespace

ArretSurSignal::ArretSurSignal(QObject* parent) : QObject(parent) {
    // On failure no handler is installed and both signals keep their previous behaviour.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_paire) != 0)
        return;
    _notificateur = new QSocketNotifier(s_paire[1], QSocketNotifier::Read, this);
    connect(_notificateur, &QSocketNotifier::activated, this, &ArretSurSignal::lire);
    struct sigaction action {};
    action.sa_handler = surSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

ArretSurSignal::~ArretSurSignal() {
    // Default handling returns before the descriptors close, so surSignal() cannot write to a
    // closed one.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    for (int& descripteur : s_paire) {
        if (descripteur >= 0)
            ::close(descripteur);
        descripteur = -1;
    }
}

void ArretSurSignal::lire() {
    char octet = 0;
    [[maybe_unused]] const auto lu = ::read(s_paire[1], &octet, 1);
    Q_EMIT arretDemande();
}
