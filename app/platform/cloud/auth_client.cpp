#include "app/platform/cloud/auth_client.h"

namespace ostrel {

// Gives the abstract authentication client its default destructor, defined out of line.
AuthClient::~AuthClient() = default;

} // namespace ostrel
