/*
 * Gives the abstract CloudStore its out-of-line virtual destructor.
 */
#include "app/platform/cloud/cloud_store.h"

namespace ostrel {

CloudStore::~CloudStore() = default;

} // namespace ostrel
