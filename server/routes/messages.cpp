/*
 * Chooses the language a client wants from its Accept-Language header and turns the service's
 * Arabic messages into English. inLanguage hands the text to english(), which looks for the whole
 * message in a table first, then for a pattern with a value in it, and calls itself for that
 * value. Both tables are built on first use and not changed afterwards, so threads read them
 * without a lock. The language in force is held per thread: an AnswerLanguage object sets it for
 * its own lifetime and then puts the former one back.
 */
#include "routes/messages.h"

#include <cctype>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace halcyte::http {

namespace {

// Each thread has its own copy, so requests handled at the same time on different threads cannot
// change each other's language. Arabic holds wherever no AnswerLanguage is alive.
thread_local Language t_answerLanguage = Language::Arabic;

// Every message the service writes, in Arabic as it answers by default, with its English.
const std::unordered_map<std::string, std::string> &messages() {
  // Keys are compared byte for byte, so a message whose Arabic is reworded where it is written
  // must be reworded here too; otherwise the lookup misses it and the client gets Arabic.
  static const std::unordered_map<std::string, std::string> table = {
      // Sessions and requests
      {"غير مصرح: يرجى تسجيل الدخول من جديد", "Not authorised: please sign in again"},
      {"الطلب غير صالح: المتوقع كائن JSON صحيح", "Invalid request: a JSON object was expected"},
      {"حجم الطلب أكبر من المسموح", "The request is larger than allowed"},
      {"المسار غير موجود", "No such path"},
      {"حدث خطأ داخلي في الخادم، حاول مرة أخرى", "Internal server error, please try again"},
      {"الخادم مشغول حالياً، حاول مرة أخرى بعد قليل",
       "The server is busy right now, try again in a moment"},
      {"مساحة التخزين في الخادم ممتلئة، لم يُحفظ شيء. أبلغ مدير الخدمة",
       "The server's storage is full; nothing was saved. Tell the service's administrator"},
      {"تعذر حفظ الملف على الخادم، لم يتغير شيء. حاول مرة أخرى",
       "Could not save the file on the server; nothing changed. Try again"},
      {"طريقة الطلب غير مسموحة لهذا المسار", "This method is not allowed on this path"},
      {"ترويسات الطلب أكبر من المسموح", "The request headers are larger than allowed"},
      {"انتهت مهلة استلام الطلب، حاول مرة أخرى", "The request took too long to arrive, try again"},
      {"الطلب غير صالح", "Invalid request"},
      // Signing in and the password
      {"يرجى إدخال اسم المستخدم وكلمة المرور", "Enter the user name and password"},
      {"اسم المستخدم أو كلمة المرور غير صحيحة", "Wrong user name or password"},
      {"تعذر حفظ جلسة الدخول: مساحة التخزين في الخادم ممتلئة، أبلغ مدير الخدمة",
       "Could not keep the session: the server's storage is full, tell the service's "
       "administrator"},
      {"تم تسجيل الدخول بنجاح", "Signed in"},
      {"كلمة المرور القديمة غير صحيحة", "The current password is wrong"},
      {"كلمات المرور الجديدة غير متطابقة", "The new passwords do not match"},
      {"كلمة المرور الجديدة يجب أن تكون 6 أحرف على الأقل",
       "The new password must be at least 6 characters"},
      {"تم تغيير كلمة المرور بنجاح", "Password changed"},
      // Batches
      {"رقم الصفحة غير صالح", "Invalid page number"},
      {"المجموعة غير موجودة", "No such batch"},
      {"عدد الكروت يجب أن يكون بين 1 و 5000", "The number of cards must be between 1 and 5000"},
      {"اختر الراوتر الذي ستعمل عليه الكروت", "Choose the router the cards will work on"},
      {"الراوتر المحدد غير موجود في حسابك", "The chosen router is not in your account"},
      {"اختر باقة الكروت", "Choose the cards' plan"},
      {"الباقة المحددة غير موجودة في حسابك", "The chosen plan is not in your account"},
      {"طول اسم المستخدم يجب أن يكون بين 3 و 32", "The user name length must be between 3 and 32"},
      {"نوع اسم المستخدم غير معروف", "Unknown user name type"},
      {"طول كلمة المرور يجب أن يكون بين 3 و 32", "The password length must be between 3 and 32"},
      {"البادئة تقبل الحروف الإنجليزية والأرقام و - _ . فقط، حتى 16 حرفاً",
       "The prefix takes only English letters, digits and - _ . (up to 16 characters)"},
      {"تجاوزت الحد المسموح من الكروت في باقتك", "This is more cards than your package allows"},
      {"لديك مجموعات كثيرة قيد الإنشاء، انتظر حتى تكتمل ثم حاول مرة أخرى",
       "Many of your batches are still being made; wait until they finish, then try again"},
      {"لا يمكن توليد هذا العدد من الأسماء الفريدة بهذا الطول، زد طول اسم المستخدم",
       "Cannot make that many unique user names of this length; make the user names longer"},
      {"تم البدء في إنشاء المجموعات بنجاح..", "Card generation has started.."},
      {"تم حذف المجموعة بنجاح", "Batch deleted"},
      // Plans
      {"اسم الباقة مطلوب", "The plan needs a name"},
      {"صيغة حد السرعة غير صحيحة (مثال: 2M/4M)", "Invalid speed limit (for example: 2M/4M)"},
      {"مدة الصلاحية يجب أن تكون رقماً صحيحاً موجباً", "The validity must be a positive whole number"},
      {"وحدة الصلاحية غير معروفة", "Unknown validity unit"},
      {"نوع الصلاحية غير معروف", "Unknown validity type"},
      {"السعر يجب أن يكون رقماً موجباً أو صفراً", "The price must be zero or a positive number"},
      {"حد البيانات غير صالح", "Invalid data limit"},
      {"تم إنشاء الباقة بنجاح", "Plan created"},
      {"الباقة غير موجودة", "No such plan"},
      {"تم تحديث الباقة بنجاح", "Plan updated"},
      // Dashboard
      {"تم إعادة تعيين الإحصائيات بنجاح", "Statistics reset"},
      {"الدولة أو العملة غير مدعومة", "This country or currency is not supported"},
      {"تم تحديث العملة بنجاح", "Currency changed"},
      // Designs and login pages
      {"الصورة المرفوعة ليست بصيغة Base64 صحيحة", "The uploaded picture is not valid Base64"},
      {"الصورة يجب أن تكون بصيغة PNG أو JPEG", "The picture must be a PNG or JPEG"},
      {"تعذر قراءة الصورة المرفوعة", "Could not read the uploaded picture"},
      {"صيغة اللون غير صحيحة (مثال: #C2410C)", "Invalid colour (for example: #C2410C)"},
      {"نوع القالب غير معروف", "Unknown template type"},
      {"مواضع العناصر يجب أن تكون بين 0 و 1", "Element positions must be between 0 and 1"},
      {"تم حفظ تصميم الكروت بنجاح", "Card design saved"},
      {"الصورة غير موجودة", "No such picture"},
      {"صيغة اللون غير صحيحة (مثال: ff18ffff)", "Invalid colour (for example: ff18ffff)"},
      {"القالب المختار غير معروف", "Unknown template"},
      {"رابط اللوجو يجب أن يبدأ بـ http:// أو https://",
       "The logo link must start with http:// or https://"},
      {"تم تثبيت صفحة الهوت سبوت على الراوتر بنجاح", "Hotspot page installed on the router"},
      {"الصفحة غير موجودة", "No such page"},
      // Remote devices
      {"اسم الجهاز مطلوب", "The device needs a name"},
      {"عنوان الآي بي المحلي غير صالح", "Invalid local IP address"},
      {"البورت يجب أن يكون بين 1 و 65535", "The port must be between 1 and 65535"},
      {"لا توجد منافذ وصول خارجي متاحة حالياً", "No outside access ports are free right now"},
      {"تمت إضافة الجهاز بنجاح", "Device added"},
      {"الجهاز غير موجود", "No such device"},
      {"تم حذف الجهاز بنجاح", "Device deleted"},
  };
  return table;
}

// Messages with a value in them: the Arabic around "{}", and the English around it. The value
// is put through the tables again (a waiting time is itself a message).
const std::vector<std::pair<std::string, std::string>> &patterns() {
  // Both texts of a pair need a "{}": english() cuts each at the first one and does not check that
  // it is there. The first pair that fits is used.
  static const std::vector<std::pair<std::string, std::string>> list = {
      {"محاولات دخول كثيرة، حاول مرة أخرى بعد {}", "Too many sign-in attempts, try again in {}"},
      {"{} ثانية", "{} s"},
      {"{} دقيقة", "{} min"},
      {"بلغت الحد الأقصى لعدد الباقات في حسابك ({})، احذف باقة أو عدّل باقة موجودة",
       "Your account has the most plans it may have ({}); delete or change one"},
      {"بلغت الحد الأقصى لعدد الأجهزة البعيدة في حسابك ({})",
       "Your account has the most remote devices it may have ({})"},
      {"قيمة الحقل غير صالحة: {}", "Invalid value in field: {}"},
      {"الحقل مطلوب: {}", "Field required: {}"},
  };
  return list;
}

// The sign-in refusal with a wait of 30 seconds, for example, is not in the table but fits the
// first pattern, which leaves the wait as its value. At depth 1 that fits the seconds pattern and
// leaves "30", which at depth 2 fits nothing and comes back unchanged. The results join up as "30
// s", then "Too many sign-in attempts, try again in 30 s".
std::string english(const std::string &arabic, int depth) {
  if (const auto it = messages().find(arabic); it != messages().end())
    return it->second;
  // Bounds the recursion. Patterns are tried at depths 0 to 2; a value at depth 3 still gets the
  // table lookup above and is otherwise left as it is.
  if (depth > 2)
    return arabic;
  for (const auto &[from, to] : patterns()) {
    const std::size_t hole = from.find("{}");
    const std::string_view before(from.data(), hole);
    const std::string_view after(from.data() + hole + 2, from.size() - hole - 2);
    // The length test has to come first: it keeps the start and the end from overlapping in a
    // short text, and arabic.size() - after.size() from wrapping below zero, which would make
    // compare throw. Sizes are in bytes, not letters.
    if (arabic.size() < before.size() + after.size() ||
        arabic.compare(0, before.size(), before) != 0 ||
        arabic.compare(arabic.size() - after.size(), after.size(), after) != 0)
      continue;
    const std::string value = english(
        arabic.substr(before.size(), arabic.size() - before.size() - after.size()), depth + 1);
    const std::size_t slot = to.find("{}");
    return to.substr(0, slot) + value + to.substr(slot + 2);
  }
  return arabic;
}

// Lets "EN" and "en" count as the same tag. The cast is needed because std::tolower is undefined
// for a negative char, which a header byte above 127 can be.
std::string lowered(std::string text) {
  for (char &c : text)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Blanks alone must return here, because the length below counts on a first and a last letter:
  // in "  ar " they are at 2 and 3, which gives 2.
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

// Goes through the comma-separated items and keeps one weight for each of the two languages.
// "en-US,en;q=0.9,ar;q=0.8" gives English 1 and Arabic 0.8, so English; "ar,en" is a tie at 1,
// which goes to Arabic. A missing header leaves both at 0.
Language languageOf(const httplib::Request &req) {
  const std::string offer = req.get_header_value("Accept-Language");
  double arabic = 0;
  double englishWeight = 0;
  std::size_t start = 0;
  while (start < offer.size()) {
    std::size_t end = offer.find(',', start);
    if (end == std::string::npos)
      end = offer.size();
    const std::string item = offer.substr(start, end - start);
    start = end + 1;
    const std::size_t semicolon = item.find(';');
    std::string tag = lowered(trimmed(item.substr(0, semicolon)));
    // Only the part before the first hyphen counts, so "en-GB" and "en-US" are both "en"; without
    // a hyphen substr keeps the whole tag.
    tag = tag.substr(0, tag.find('-'));
    // An item without a q value weighs 1. A q that is no number is read by atof as 0, which is how
    // a client refuses a language.
    double weight = 1;
    if (semicolon != std::string::npos)
      if (const std::size_t q = item.find("q=", semicolon); q != std::string::npos)
        weight = std::atof(item.c_str() + q + 2);
    // The first nonzero weight of a language stands: in "en-US,en;q=0.9" the plain "en" does not
    // lower the 1 of "en-US" to 0.9.
    if (tag == "ar" && arabic == 0)
      arabic = weight;
    else if (tag == "en" && englishWeight == 0)
      englishWeight = weight;
  }
  return englishWeight > 0 && englishWeight > arabic ? Language::English : Language::Arabic;
}

std::string inLanguage(const std::string &arabic, Language language) {
  return language == Language::English ? english(arabic, 0) : arabic;
}

// Remembers the language in force before it, so nested objects restore correctly as long as they
// end in the reverse order of their creation, on the thread that made them.
AnswerLanguage::AnswerLanguage(Language language) : m_before(t_answerLanguage) {
  t_answerLanguage = language;
}

AnswerLanguage::~AnswerLanguage() {
  t_answerLanguage = m_before;
}

Language AnswerLanguage::current() {
  return t_answerLanguage;
}

} // namespace halcyte::http
