#pragma once

#include <string>

namespace Engine {

/// The proxy that libcurl takes from the environment for `url`, as an error names it: its scheme,
/// host and port and the variable that set it, without the name and password that it may carry.
/// Empty where the environment sets none for the URL's scheme, or `no_proxy` exempts its host.
std::string ProxyFor(const std::string& url);

}  // namespace Engine
