#include "platform/quit-signals/BrokenPipes.h"

#include <csignal>

namespace pennwick {

namespace {

void ignore(int) {}

}  // namespace

void surviveBrokenPipes()
{
    // A handler that does nothing rather than SIG_IGN: an ignored signal stays ignored in
    // the programs this one starts, a handled one is back to its default there.
    struct sigaction action = {};
    action.sa_handler = ignore;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace pennwick
