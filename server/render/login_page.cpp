#include "render/login_page.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace halcyte::render {

namespace {

// Channels run from 0 to 255 and alpha from 0 to 1, the ranges CSS rgba() takes.
struct Colour {
  int r, g, b;
  double a;
  // The colour at a fraction of its own opacity.
  std::string css(double opacity = 1.0) const {
    // The longest result for channels in range, "rgba(255,255,255,1.000)", is 23 characters, so it
    // fits with room to spare.
    char text[48];
    std::snprintf(text, sizeof text, "rgba(%d,%d,%d,%.3f)", r, g, b, a * opacity);
    return text;
  }
};

// Alpha sits in the top byte: 0xFF18FFFF gives red 24, green 255, blue 255 and alpha 1.0.
Colour colourOf(std::uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
          static_cast<int>(argb & 0xFF), static_cast<double>((argb >> 24) & 0xFF) / 255.0};
}

using Values = std::vector<std::pair<std::string, std::string>>;

// Replaces each $KEY in one pass, so that nothing inside an inserted value is ever taken for a
// key; the longest key wins.
std::string fill(std::string_view text, Values values) {
  // The search below takes the first key that fits, so longer keys must come first: with $P ahead
  // of $P20, the text "$P20" would become the full colour followed by "20". Callers can list their
  // keys in any order, and the sort touches only this function's own copy.
  std::sort(values.begin(), values.end(),
            [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '$') {
      const auto match = std::find_if(values.begin(), values.end(), [&](const auto &entry) {
        // Near the end of the text, compare uses just the characters that are left, so a key that
        // is too long does not match and nothing is read past the end.
        return text.compare(i, entry.first.size(), entry.first) == 0;
      });
      if (match != values.end()) {
        out += match->second;
        i += match->first.size();
        continue;
      }
    }
    // A dollar sign that starts no known key is copied like any other character, so a misspelt key
    // shows up in the page and raises no error.
    out += text[i++];
  }
  return out;
}

// The shape is drawn in a fixed 24-unit view box, so size alone decides how many pixels it covers.
// The colour goes into the attribute unescaped and must be plain CSS, such as Colour::css returns.
std::string wifiSymbol(const std::string &colour, int size) {
  return "<svg width=\"" + std::to_string(size) + "\" height=\"" + std::to_string(size) +
         "\" viewBox=\"0 0 24 24\" aria-hidden=\"true\"><path fill=\"" + colour +
         "\" d=\"M12 21l3.6-4.8A6 6 0 0 0 8.4 16.2L12 21zm0-18C7.9 3 4.2 4.4 1.2 6.8l1.8 2.4A12 "
         "12 0 0 1 21 9.2l1.8-2.4C19.8 4.4 16.1 3 12 3zm0 6a9 9 0 0 0-5.4 1.8l1.8 2.4a6 6 0 0 1 "
         "7.2 0l1.8-2.4A9 9 0 0 0 12 9z\"/></svg>";
}

// Unlike the Wi-Fi symbol, the gear has a fixed fill, so the design's colour does not change it.
std::string gearSymbol(int size) {
  return "<svg width=\"" + std::to_string(size) + "\" height=\"" + std::to_string(size) +
         "\" viewBox=\"0 0 24 24\" aria-hidden=\"true\"><path fill=\"#FFC107\" d=\"M19.4 13a7.5 "
         "7.5 0 0 0 0-2l2.1-1.6-2-3.5-2.5 1a7 7 0 0 0-1.7-1L15 3h-4l-.4 2.9a7 7 0 0 0-1.7 1l-2.5-1"
         "-2 3.5L6.6 11a7.5 7.5 0 0 0 0 2l-2.1 1.6 2 3.5 2.5-1a7 7 0 0 0 1.7 1L11 21h4l.4-2.9a7 7 "
         "0 0 0 1.7-1l2.5 1 2-3.5L19.4 13zM13 15.5a3.5 3.5 0 1 1 0-7 3.5 3.5 0 0 1 0 7z\"/></svg>";
}

// Without a logo address the box holds the Wi-Fi symbol at half the box size: 50 gives a 25-pixel
// symbol, 70 gives 35. A picture is kept inside the box by the logo rules in kHead. The fill
// parameter is a CSS background and hides the function of the same name in this body.
std::string logoBlock(const HotspotDesign &d, const std::string &fill, int radius, int size) {
  std::string inner = d.logoUrl.empty() ? wifiSymbol(colourOf(d.argb).css(), size / 2)
                                        : "<img src=\"" + htmlEscape(d.logoUrl) + "\" alt=\"\">";
  return "<div class=\"logo\" style=\"width:" + std::to_string(size) +
         "px;height:" + std::to_string(size) + "px;border-radius:" + std::to_string(radius) +
         "px;background:" + fill + "\">" + inner + "</div>";
}

// The arguments go into the markup unescaped, so pass literals here and not text from the design.
// The label serves as both placeholder and accessible name, because the forms have no separate
// label element for their inputs.
std::string field(const char *name, const char *type, const char *label, const char *cls) {
  return std::string("<input class=\"") + cls + "\" name=\"" + name + "\" type=\"" + type +
         "\" placeholder=\"" + label + "\" aria-label=\"" + label +
         "\" autocomplete=\"off\" required>";
}

// The number is used twice: escaped but otherwise as written for the reader, and stripped down for
// the telephone link. With no number the result is empty, so the page gets no blank paragraph.
std::string supportLine(const HotspotDesign &d, const char *cls) {
  if (d.contactPhone.empty())
    return {};
  // Keeps digits and a plus that comes before them: "+249 91-2" becomes "+249912". Quotes and
  // spaces cannot get through, which is why the link needs no escaping.
  std::string dial;
  for (char c : d.contactPhone)
    if ((c >= '0' && c <= '9') || (c == '+' && dial.empty()))
      dial += c;
  // The number is isolated left to right, or "+249 …" reads backwards inside the Arabic line.
  std::string text = "للدعم الفني: <bdi dir=\"ltr\">" + htmlEscape(d.contactPhone) + "</bdi>";
  // A contact with neither digits nor a plus leaves nothing to dial and stays plain text.
  if (!dial.empty())
    text = "<a href=\"tel:" + dial + "\">" + text + "</a>";
  return std::string("<p class=\"") + cls + "\">" + text + "</p>";
}

// Ends inside the open style element, so each template must begin with CSS rules and supply the
// closing style tag and the body. Its rules come later and win over equal ones here, which is how
// windowPage replaces the body background. This text does not pass through fill, so a $KEY placed
// here would reach the browser unchanged.
const char *const kHead = R"(<!DOCTYPE html>
<html lang="ar" dir="rtl">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>تسجيل الدخول</title>
<style>
*{box-sizing:border-box;margin:0;padding:0}
html,body{height:100%}
body{font-family:Tajawal,"Segoe UI",Tahoma,Arial,sans-serif;display:flex;align-items:center;
justify-content:center;min-height:100vh;overflow:hidden;background:#0F0F13;color:#fff}
.logo{display:flex;align-items:center;justify-content:center;overflow:hidden;flex:none}
.logo img{max-width:100%;max-height:100%;object-fit:contain}
form{display:flex;flex-direction:column;align-items:stretch;width:100%}
input{font:inherit;text-align:center;outline:none}
button{font:inherit;cursor:pointer}
.support{margin-top:14px;font-size:13px;text-align:center}
.support a{color:inherit}
)";

// A two-sided card that turns without a script. An invisible checkbox holds the state, and a label
// on each face toggles it. Checking it rotates the card by 180 degrees; the back face is already
// rotated by 180, so it then faces the reader, while backface-visibility hides the side turned
// away.
std::string vipPage(const HotspotDesign &d) {
  const Colour c = colourOf(d.argb);
  // When the page address ends in #login, the :target rules swap the meaning of the checkbox:
  // unchecked shows the form at once, with no turning, and checked shows the front. The checkbox
  // must stay directly before the card, because the + selector reaches only the next sibling.
  const std::string_view style = R"(
.glow{position:fixed;width:300px;height:300px;border-radius:50%;background:$P20;filter:blur(70px);
top:15%;left:10%}
.scene{perspective:1000px;position:relative}
#flip{position:absolute;opacity:0}
.card{width:320px;height:470px;position:relative;transform-style:preserve-3d;
transition:transform .6s cubic-bezier(.68,-.55,.27,1.55)}
#flip:checked+.card{transform:rotateY(180deg)}
#login:target #flip:not(:checked)+.card{transform:rotateY(180deg);transition:none}
#login:target #flip:checked+.card{transform:none}
.face{position:absolute;inset:0;border-radius:24px;padding:26px;backface-visibility:hidden;
-webkit-backface-visibility:hidden;box-shadow:0 14px 30px rgba(0,0,0,.54);display:flex;
flex-direction:column;justify-content:space-between}
.front{background:linear-gradient(135deg,#2B2E4A,#1A1A2E);border:1px solid rgba(255,255,255,.1)}
.top{display:flex;justify-content:space-between;align-items:center;direction:ltr}
.chip{width:50px;height:40px;border-radius:7px;background:#FFC107}
.front h1{font-size:22px;color:$P;text-align:center;letter-spacing:1px}
.front .welcome{font-size:14px;color:rgba(255,255,255,.54);text-align:center;margin-top:8px}
.open{display:block;text-align:center;padding:13px;border-radius:13px;font-weight:bold;
background:rgba(255,255,255,.1);border:1px solid rgba(255,255,255,.2);cursor:pointer}
.back{background:#fff;border:1px solid rgba(158,158,158,.2);transform:rotateY(180deg);
color:#000;justify-content:flex-start;align-items:stretch}
.back h2{font-size:22px;text-align:center;margin-bottom:28px}
.back form{flex:1}
.line{border:0;border-bottom:1px solid rgba(0,0,0,.26);padding:12px;font-size:16px;color:#000;
background:transparent;margin-bottom:18px}
.go{margin-top:auto;background:#000;color:#fff;border:0;border-radius:13px;padding:15px;
font-weight:bold;font-size:16px}
.back .support{color:rgba(0,0,0,.54)}
.back-link{display:block;text-align:center;margin-top:10px;color:rgba(0,0,0,.54);font-size:13px;
cursor:pointer}
</style>
</head>
<body>
<div class="glow"></div>
<div class="scene" id="login">
<input type="checkbox" id="flip" aria-label="انقر للتسجيل">
<div class="card">
<section class="face front">
<div class="top"><div class="chip"></div>$LOGO</div>
<div><h1>INTERNET ACCESS</h1><p class="welcome">$WELCOME</p></div>
<label class="open" for="flip">انقر للتسجيل</label>
</section>
<section class="face back">
<h2>تسجيل الدخول</h2>
<form name="login" action="$ACTION" method="post">
$FIELDS
<button class="go" type="submit">اتصال الان</button>
</form>
$SUPPORT
<label class="back-link" for="flip">رجوع</label>
</section>
</div>
</div>
</body>
</html>
)";
  std::string fields = field("username", "text", "رقم البطاقة", "line");
  // The password input is left out altogether and not just hidden, since a required input that
  // stays empty would keep the browser from submitting the form.
  if (!d.usernameOnly)
    fields += "\n" + field("password", "password", "الرقم السري", "line");
  // The digits in a key such as $P20 are only part of its name; the fraction given to css sets the
  // opacity. A new mark in the template needs an entry here as well.
  return fill(style, {{"$P20", c.css(0.2)},
                      {"$LOGO", logoBlock(d, "rgba(255,255,255,.1)", 10, 50)},
                      {"$FIELDS", fields},
                      {"$SUPPORT", supportLine(d, "support")},
                      {"$P", c.css()},
                      {"$ACTION", htmlEscape(d.loginUrl)},
                      {"$WELCOME", htmlEscape(d.welcomeText)}});
}

// The page runs right to left, so the window and the dock switch to left to right to keep the dots
// and tiles in source order, and .body switches back for the Arabic text.
std::string windowPage(const HotspotDesign &d) {
  // The three dots take 54 pixels, 3 × (11 + 7), at the left of the bar. The title's right margin
  // of 36 makes up for part of that and brings the title nearer the middle.
  const std::string_view page = R"(
body{background:radial-gradient(circle at 20% 20%,$P60,transparent 55%),
radial-gradient(circle at 80% 80%,#3a1c71,transparent 50%),linear-gradient(135deg,#1d2b64,#0F0F13)}
.window{width:340px;border-radius:20px;background:rgba(255,255,255,.6);
border:1px solid rgba(255,255,255,.5);backdrop-filter:blur(10px);-webkit-backdrop-filter:blur(10px);
overflow:hidden;color:#000;direction:ltr}
.bar{display:flex;align-items:center;padding:10px 14px;border-bottom:1px solid rgba(0,0,0,.1)}
.dot{width:11px;height:11px;border-radius:50%;margin-right:7px}
.bar span{flex:1;text-align:center;font-size:13px;font-weight:bold;color:rgba(0,0,0,.54);
margin-right:36px}
.body{padding:22px;display:flex;flex-direction:column;align-items:center;direction:rtl}
.body h1{font-size:20px;margin-top:14px}
.welcome{font-size:14px;color:rgba(0,0,0,.54);text-align:center;margin-top:4px;margin-bottom:20px}
.box{background:rgba(255,255,255,.8);border:1px solid rgba(0,0,0,.12);border-radius:10px;
padding:11px;font-size:15px;margin-bottom:10px;color:#000}
.go{margin-top:10px;background:$P;color:#fff;border:0;border-radius:10px;padding:13px;
font-weight:bold;font-size:16px}
.support{color:rgba(0,0,0,.54)}
.dock{position:fixed;left:50%;transform:translateX(-50%);bottom:16px;display:flex;gap:16px;
direction:ltr;
padding:10px 18px;border-radius:20px;background:rgba(255,255,255,.3);
border:1px solid rgba(255,255,255,.4)}
.tile{width:44px;height:44px;border-radius:10px;background:#fff;display:flex;align-items:center;
justify-content:center}
</style>
</head>
<body>
<main class="window">
<div class="bar"><i class="dot" style="background:#FF5252"></i><i class="dot"
style="background:#FFC107"></i><i class="dot" style="background:#4CAF50"></i><span>Login.app</span></div>
<div class="body">
$LOGO
<h1>مرحباً بك</h1>
<p class="welcome">$WELCOME</p>
<form name="login" action="$ACTION" method="post">
$FIELDS
<button class="go" type="submit">دخول</button>
</form>
$SUPPORT
</div>
</main>
<div class="dock" aria-hidden="true"><div class="tile">$WIFI</div><div class="tile">$GEAR</div></div>
</body>
</html>
)";
  std::string fields = field("username", "text", "رقم الكارت", "box");
  if (!d.usernameOnly)
    fields += "\n" + field("password", "password", "كلمة المرور", "box");
  const Colour c = colourOf(d.argb);
  // The dock shows the Wi-Fi symbol whether or not there is a logo. Without one the symbol appears
  // twice, at 35 pixels in the logo box and at 24 in the dock.
  return fill(page, {{"$P60", c.css(0.6)},
                     {"$P", c.css()},
                     {"$LOGO", logoBlock(d, "#fff", 14, 70)},
                     {"$FIELDS", fields},
                     {"$SUPPORT", supportLine(d, "support")},
                     {"$WIFI", wifiSymbol(c.css(), 24)},
                     {"$GEAR", gearSymbol(24)},
                     {"$ACTION", htmlEscape(d.loginUrl)},
                     {"$WELCOME", htmlEscape(d.welcomeText)}});
}

// This template has no logo mark, so the design's logo address has no effect here. The rings are
// fixed to the middle of the viewport, and the panel paints over them because it is positioned too
// and comes later in the source.
std::string hudPage(const HotspotDesign &d) {
  // The corner brackets are ::before and ::after elements, which browsers do not dependably draw
  // on an input, so they belong to a box around it. They ignore the pointer, so a click on a
  // corner still reaches the input.
  const std::string_view page = R"(
body{font-family:Orbitron,"Segoe UI",Tahoma,Arial,sans-serif;
background-color:#0F0F13;background-image:linear-gradient(rgba(255,255,255,.03) 1px,transparent 1px),
linear-gradient(90deg,rgba(255,255,255,.03) 1px,transparent 1px);background-size:20px 20px}
.ring{position:fixed;top:50%;left:50%;border-radius:50%;transform:translate(-50%,-50%)}
.r1{width:560px;height:560px;border:1px solid $P20}
.r2{width:490px;height:490px;border:1px solid $P80}
.panel{position:relative;width:340px;padding:28px;background:rgba(0,0,0,.6);
border:1px solid $P40;display:flex;flex-direction:column;align-items:center;direction:ltr}
.panel h1{font-size:24px;color:#fff;text-shadow:0 0 10px $P}
.welcome{font-size:12px;color:rgba(255,255,255,.54);letter-spacing:1px;text-align:center;
margin-top:6px;margin-bottom:30px;direction:rtl}
.box{position:relative;margin-bottom:16px}
.box input{width:100%;border:0;background:$P10;padding:13px;color:$P;font-size:15px;font-family:inherit}
.box input::placeholder{color:$P60}
.box::before,.box::after{content:"";position:absolute;width:8px;height:8px;pointer-events:none}
.box::before{top:0;left:0;border-top:1px solid $P;border-left:1px solid $P}
.box::after{bottom:0;right:0;border-bottom:1px solid $P;border-right:1px solid $P}
.go{margin-top:14px;background:transparent;border:1px solid $P;color:$P;padding:15px;
font-weight:bold;font-size:16px;letter-spacing:2px;font-family:inherit}
.support{color:rgba(255,255,255,.54);direction:rtl}
</style>
</head>
<body>
<div class="ring r1"></div><div class="ring r2"></div>
<main class="panel">
<h1>SYSTEM_AUTH</h1>
<p class="welcome">$WELCOME</p>
<form name="login" action="$ACTION" method="post">
$FIELDS
<button class="go" type="submit">INITIALIZE</button>
</form>
$SUPPORT
</main>
</body>
</html>
)";
  std::string fields =
      "<div class=\"box\">" + field("username", "text", "ACCESS_CODE", "code") + "</div>";
  if (!d.usernameOnly)
    fields += "\n<div class=\"box\">" + field("password", "password", "PIN", "code") + "</div>";
  const Colour c = colourOf(d.argb);
  // The fractions scale the design's own alpha and do not replace it: with an alpha byte of 0x80,
  // $P80 comes out at 0.402.
  return fill(page, {{"$P10", c.css(0.1)},
                     {"$P20", c.css(0.2)},
                     {"$P40", c.css(0.4)},
                     {"$P60", c.css(0.6)},
                     {"$P80", c.css(0.8)},
                     {"$P", c.css()},
                     {"$FIELDS", fields},
                     {"$SUPPORT", supportLine(d, "support")},
                     {"$ACTION", htmlEscape(d.loginUrl)},
                     {"$WELCOME", htmlEscape(d.welcomeText)}});
}

} // namespace

std::string htmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    case '\0': // never meant as text; a browser shows it as a replacement sign
      break;
    default:
      out += c;
    }
  }
  return out;
}

// Any number other than 1 or 2, negative ones included, gives the card page, so an unknown
// template still yields a login form.
std::string renderLoginPage(const HotspotDesign &design) {
  const std::string body = design.templateId == 1   ? windowPage(design)
                           : design.templateId == 2 ? hudPage(design)
                                                    : vipPage(design);
  return kHead + body;
}

} // namespace halcyte::render
