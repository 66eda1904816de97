// The web front end: the program in a browser page. The page (web/page.js) keeps one ordered queue of
// the canvas's mouse events in device pixels and one of typed input; this front end takes them from
// there, draws frames into the canvas, and waits by handing control back to the browser, so that an
// idle page costs about nothing.
#ifndef RADUVOD_FRONTENDS_WEB_WEB_FRONTEND_H
#define RADUVOD_FRONTENDS_WEB_WEB_FRONTEND_H

#include <memory>
#include <string>

#include "raduvod/frontends/frontend.h"
#include "raduvod/settings.h"

namespace raduvod {

// The canvas front end; null with the reason when this is not a page built with its script.
std::unique_ptr<Frontend> make_web_frontend(const FrontendContext& context, const Settings& settings,
                                            std::string* error);

}  // namespace raduvod

#endif
