<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ar">
<context>
    <name>ApiService</name>
    <message>
        <source>حدث خطأ أثناء التوليد (HTTP %1)</source>
        <extracomment>Generating cards failed; %1 is the HTTP status code.</extracomment>
        <translation>Generating the cards failed (HTTP %1)</translation>
    </message>
    <message>
        <source>خطأ (HTTP %1): %2</source>
        <extracomment>%1 is the HTTP status code, %2 what the service answered.</extracomment>
        <translation>Error (HTTP %1): %2</translation>
    </message>
    <message>
        <source>تعذر الاتصال بالخادم. تأكد من الإنترنت.</source>
        <translation>Could not reach the server. Check your internet connection.</translation>
    </message>
    <message>
        <source>لا يوجد توكن دخول (Token Not Found)</source>
        <translation>Not signed in (Token Not Found)</translation>
    </message>
</context>
<context>
    <name>BatchExpansionTile</name>
    <message>
        <source>باقة</source>
        <extracomment>A batch whose plan has no name: &quot;plan&quot;.</extracomment>
        <translation>Plan</translation>
    </message>
    <message>
        <source>روتر</source>
        <extracomment>A batch whose router has no name: &quot;router&quot;.</extracomment>
        <translation>Router</translation>
    </message>
    <message>
        <source>%1 | %2 كرت | روتر: %3</source>
        <extracomment>A batch: when it was made | how many cards | which router.</extracomment>
        <translation>%1 | %2 cards | Router: %3</translation>
    </message>
    <message>
        <source>الرجاء الاتصال بالطابعة أولاً من أيقونة الطباعة بالأعلى</source>
        <translation>Connect to the printer first, using the printer icon at the top</translation>
    </message>
</context>
<context>
    <name>CardDesignerScreen</name>
    <message>
        <source>تم الحفظ</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>تعذر الحفظ</source>
        <translation>Could not save</translation>
    </message>
</context>
<context>
    <name>CardsBatchPrinter</name>
    <message>
        <source>نفد الورق من الطابعة. ضع لفة جديدة ثم اضغط استئناف.</source>
        <translation>The printer is out of paper. Load a new roll, then press Resume.</translation>
    </message>
    <message>
        <source>غطاء الطابعة مفتوح. أغلقه ثم اضغط استئناف.</source>
        <translation>The printer cover is open. Close it, then press Resume.</translation>
    </message>
    <message>
        <source>الطابعة متوقفة عن العمل. تحقق منها ثم اضغط استئناف.</source>
        <translation>The printer has stopped. Check it, then press Resume.</translation>
    </message>
    <message>
        <source>الطابعة لا تستجيب. تحقق منها ثم اضغط استئناف.</source>
        <translation>The printer does not respond. Check it, then press Resume.</translation>
    </message>
    <message>
        <source>انقطع الاتصال بالطابعة</source>
        <translation>The connection to the printer was lost</translation>
    </message>
    <message>
        <source>الرجاء الاتصال بالطابعة أولاً من أيقونة الطباعة بالأعلى</source>
        <translation>Connect to the printer first, using the printer icon at the top</translation>
    </message>
    <message>
        <source>نطاق الكروت غير صحيح</source>
        <translation>The range of cards is not valid</translation>
    </message>
    <message>
        <source>فشل الاتصال: %1</source>
        <translation>Connection failed: %1</translation>
    </message>
    <message>
        <source>تعذر جلب الكروت من الخادم. تحقق من الاتصال ثم اضغط استئناف.</source>
        <translation>Could not fetch the cards from the server. Check the connection, then press Resume.</translation>
    </message>
</context>
<context>
    <name>CardsSheetPrinter</name>
    <message>
        <source>لا توجد طابعة مكتبية معرّفة على هذا الجهاز، الرجاء إضافة طابعة من إعدادات الطباعة في النظام أولاً</source>
        <translation>No office printer is set up on this computer. Add one in the system&apos;s printer settings first</translation>
    </message>
    <message>
        <source>فشلت الطباعة: Invalid batch number</source>
        <translation>Printing failed: Invalid batch number</translation>
    </message>
    <message>
        <source>تم إرسال الكروت إلى الطابعة ✅</source>
        <translation>The cards were sent to the printer ✅</translation>
    </message>
    <message>
        <source>فشلت الطباعة: %1</source>
        <translation>Printing failed: %1</translation>
    </message>
    <message>
        <source>طباعة الكروت</source>
        <translation>Print cards</translation>
    </message>
</context>
<context>
    <name>CardsTab</name>
    <message>
        <source>فشل في جلب المجموعات: %1</source>
        <translation>Could not fetch the batches: %1</translation>
    </message>
    <message>
        <source>تم الحذف بنجاح</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>فشل الحذف: %1</source>
        <translation>Could not delete: %1</translation>
    </message>
    <message>
        <source>تم البدء في إنشاء المجموعات بنجاح..</source>
        <translation>Card generation has started..</translation>
    </message>
    <message>
        <source>فشل التحميل: %1</source>
        <translation>Download failed: %1</translation>
    </message>
    <message>
        <source>تم حفظ الملف في %1، ولا يوجد برنامج لفتحه.</source>
        <extracomment>The PDF was saved to the folder named by %1, but no program here opens PDF files.</extracomment>
        <translation>The file was saved in %1; no program here opens it.</translation>
    </message>
</context>
<context>
    <name>ChangePasswordSheet</name>
    <message>
        <source>كلمات المرور الجديدة غير متطابقة</source>
        <translation>The new passwords do not match</translation>
    </message>
    <message>
        <source>تم تغيير كلمة المرور بنجاح</source>
        <translation>Password changed</translation>
    </message>
    <message>
        <source>حدث خطأ</source>
        <translation>Something went wrong</translation>
    </message>
</context>
<context>
    <name>ConnectedPrinter</name>
    <message>
        <source>طابعة افتراضية</source>
        <translation>Virtual printer</translation>
    </message>
    <message>
        <source>شبكة</source>
        <extracomment>The kind of the connected printer: a network printer.</extracomment>
        <translation>Network</translation>
    </message>
    <message>
        <source>بلوتوث</source>
        <extracomment>The kind of the connected printer: a Bluetooth printer.</extracomment>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>لا توجد طابعة متصلة</source>
        <translation>No printer connected</translation>
    </message>
    <message>
        <source>الطابعة المتصلة: %1 (%2)</source>
        <extracomment>The connected printer: its name, then its kind in brackets.</extracomment>
        <translation>Connected printer: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>DashboardRouterModel</name>
    <message>
        <source>%1 كرت</source>
        <extracomment>A router&apos;s count of cards: the number, then the word &quot;cards&quot;.</extracomment>
        <translation>%1 cards</translation>
    </message>
</context>
<context>
    <name>DashboardScreen</name>
    <message>
        <source>مصر</source>
        <translation>Egypt</translation>
    </message>
    <message>
        <source>السودان</source>
        <translation>Sudan</translation>
    </message>
    <message>
        <source>السعودية</source>
        <translation>Saudi Arabia</translation>
    </message>
    <message>
        <source>الإمارات</source>
        <translation>United Arab Emirates</translation>
    </message>
    <message>
        <source>الكويت</source>
        <translation>Kuwait</translation>
    </message>
    <message>
        <source>قطر</source>
        <translation>Qatar</translation>
    </message>
    <message>
        <source>البحرين</source>
        <translation>Bahrain</translation>
    </message>
    <message>
        <source>عمان</source>
        <translation>Oman</translation>
    </message>
    <message>
        <source>الأردن</source>
        <translation>Jordan</translation>
    </message>
    <message>
        <source>فلسطين</source>
        <translation>Palestine</translation>
    </message>
    <message>
        <source>ليبيا</source>
        <translation>Libya</translation>
    </message>
    <message>
        <source>العراق</source>
        <translation>Iraq</translation>
    </message>
    <message>
        <source>اليمن</source>
        <translation>Yemen</translation>
    </message>
    <message>
        <source>سوريا</source>
        <translation>Syria</translation>
    </message>
    <message>
        <source>لبنان</source>
        <translation>Lebanon</translation>
    </message>
    <message>
        <source>المغرب</source>
        <translation>Morocco</translation>
    </message>
    <message>
        <source>الجزائر</source>
        <translation>Algeria</translation>
    </message>
    <message>
        <source>تونس</source>
        <translation>Tunisia</translation>
    </message>
    <message>
        <source>غير محدود</source>
        <extracomment>The package&apos;s card limit: no limit.</extracomment>
        <translation>Unlimited</translation>
    </message>
    <message>
        <source>تعذر تحميل البيانات</source>
        <translation>Could not load the data</translation>
    </message>
    <message>
        <source>تم إعادة تعيين الإحصائيات بنجاح ✓</source>
        <translation>Statistics reset ✓</translation>
    </message>
    <message>
        <source>فشل إعادة التعيين</source>
        <translation>Reset failed</translation>
    </message>
    <message>
        <source>تم تحديث العملة إلى %1</source>
        <translation>Currency changed to %1</translation>
    </message>
    <message>
        <source>فشل تحديث العملة</source>
        <translation>Could not change the currency</translation>
    </message>
    <message>
        <source>عنوان الدخول غير متوفر لهذا الراوتر</source>
        <translation>This router has no remote access address</translation>
    </message>
    <message>
        <source>تم نسخ عنوان Winbox: %1</source>
        <translation>Winbox address copied: %1</translation>
    </message>
</context>
<context>
    <name>DashboardStats</name>
    <message>
        <source>المدير المحترف</source>
        <extracomment>Shown as the account&apos;s name when the service sends none.</extracomment>
        <translation>Pro Manager</translation>
    </message>
    <message>
        <source>غير محدد</source>
        <extracomment>A date or a figure the service did not send: not set.</extracomment>
        <translation>Not set</translation>
    </message>
</context>
<context>
    <name>GenerateCardsForm</name>
    <message>
        <source>أرقام فقط</source>
        <extracomment>How card user names are made: digits only / letters only / digits and letters / mixed case.</extracomment>
        <translation>Digits only</translation>
    </message>
    <message>
        <source>حروف فقط</source>
        <translation>Letters only</translation>
    </message>
    <message>
        <source>أرقام وحروف</source>
        <translation>Digits and letters</translation>
    </message>
    <message>
        <source>خليط (كبير وصغير)</source>
        <translation>Mixed (upper and lower case)</translation>
    </message>
    <message>
        <source>حدث خطأ أثناء التوليد</source>
        <translation>Generating the cards failed</translation>
    </message>
</context>
<context>
    <name>HotspotDesignerScreen</name>
    <message>
        <source>خطأ غير معروف</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>فشل في جلب الراوترات: %1</source>
        <translation>Could not fetch the routers: %1</translation>
    </message>
    <message>
        <source>الرجاء اختيار الراوتر أولاً</source>
        <translation>Choose a router first</translation>
    </message>
    <message>
        <source>تم تثبيت صفحة الهوت سبوت بنجاح! 🎉</source>
        <translation>Hotspot page installed! 🎉</translation>
    </message>
    <message>
        <source>فشل التثبيت: %1</source>
        <translation>Install failed: %1</translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>الرجاء إدخال اسم المستخدم وكلمة المرور</source>
        <translation>Enter your user name and password</translation>
    </message>
    <message>
        <source>فشل تسجيل الدخول</source>
        <translation>Sign-in failed</translation>
    </message>
</context>
<context>
    <name>MainScreenView</name>
    <message>
        <source>لوحة التحكم</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <source>الكروت</source>
        <translation>Cards</translation>
    </message>
    <message>
        <source>الخدمات</source>
        <translation>Services</translation>
    </message>
    <message>
        <source>الأجهزة البعيدة</source>
        <translation>Remote devices</translation>
    </message>
    <message>
        <source>الملف الشخصي</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>الشاشة الرئيسية</source>
        <translation>Main screen</translation>
    </message>
</context>
<context>
    <name>MyApp</name>
    <message>
        <source>الطباعة جارية</source>
        <translation>Printing in progress</translation>
    </message>
    <message>
        <source>ما زالت كروت المجموعة تُطبع. هل تريد الخروج وإيقاف الطباعة؟</source>
        <translation>The batch&apos;s cards are still printing. Quit and stop printing?</translation>
    </message>
    <message>
        <source>خروج</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>متابعة الطباعة</source>
        <translation>Keep printing</translation>
    </message>
</context>
<context>
    <name>NavRail</name>
    <message>
        <source>التنقل</source>
        <translation>Navigation</translation>
    </message>
</context>
<context>
    <name>NetworkPrinters</name>
    <message>
        <source>طابعة شبكة</source>
        <translation>Network printer</translation>
    </message>
</context>
<context>
    <name>PrinterSelectionDialog</name>
    <message>
        <source>لا يملك حسابك صلاحية استخدام هذه الطابعة. أضف المستخدم إلى مجموعة lp (sudo usermod -aG lp $USER) ثم سجّل الخروج وادخل من جديد.</source>
        <translation>Your account may not use this printer. Add the user to the lp group (sudo usermod -aG lp $USER), then sign out and back in.</translation>
    </message>
    <message>
        <source>لا يوجد محوّل بلوتوث في هذا الجهاز. استخدم طابعة USB أو طابعة الشبكة.</source>
        <translation>This computer has no Bluetooth adapter. Use a USB or network printer.</translation>
    </message>
    <message>
        <source>البلوتوث مطفأ في هذا الجهاز. شغّله من إعدادات النظام ثم اضغط تحديث.</source>
        <translation>Bluetooth is off on this computer. Turn it on in the system settings, then press Refresh.</translation>
    </message>
    <message>
        <source>لا توجد طابعات مقترنة. يرجى الاقتران بالطابعة من إعدادات البلوتوث أولاً.</source>
        <translation>No paired printers. Pair the printer in the Bluetooth settings first.</translation>
    </message>
    <message>
        <source>عنوان الطابعة أو المنفذ غير صحيح</source>
        <translation>The printer&apos;s address or port is not valid</translation>
    </message>
    <message>
        <source>فشل الاتصال: %1</source>
        <translation>Connection failed: %1</translation>
    </message>
    <message>
        <source>تم الاتصال بالطابعة بنجاح</source>
        <translation>Connected to the printer</translation>
    </message>
</context>
<context>
    <name>ProfileAvatar</name>
    <message>
        <source>الصورة الشخصية</source>
        <translation>Profile picture</translation>
    </message>
</context>
<context>
    <name>ProfilePasswordSheet</name>
    <message>
        <source>تغيير كلمة المرور</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>كلمة المرور القديمة</source>
        <translation>Current password</translation>
    </message>
    <message>
        <source>كلمة المرور الجديدة</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>تأكيد كلمة المرور</source>
        <translation>Confirm password</translation>
    </message>
    <message>
        <source>حفظ التغييرات 🔒</source>
        <translation>Save changes 🔒</translation>
    </message>
    <message>
        <source>جار الحفظ</source>
        <translation>Saving</translation>
    </message>
</context>
<context>
    <name>ProfileTab</name>
    <message>
        <source>مصمم الكروت</source>
        <translation>Card designer</translation>
    </message>
    <message>
        <source>تخصيص شكل وألوان كروت الطباعة</source>
        <translation>Customise the look and colours of printed cards</translation>
    </message>
    <message>
        <source>تغيير كلمة المرور</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>تأمين حسابك بكلمة سر جديدة</source>
        <translation>Secure your account with a new password</translation>
    </message>
    <message>
        <source>الدفع السريع (Quick Pay)</source>
        <translation>Quick Pay</translation>
    </message>
    <message>
        <source>شحن رصيد حسابك فوراً</source>
        <translation>Top up your account balance now</translation>
    </message>
    <message>
        <source>الدعم الفني</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>تحدث معنا عبر الواتساب</source>
        <translation>Chat with us on WhatsApp</translation>
    </message>
</context>
<context>
    <name>ProfileTabView</name>
    <message>
        <source>اللغة</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>حسابي</source>
        <translation>My account</translation>
    </message>
    <message>
        <source>إدارة الملف الشخصي والإعدادات</source>
        <translation>Manage your profile and settings</translation>
    </message>
    <message>
        <source>تسجيل الخروج</source>
        <translation>Sign out</translation>
    </message>
</context>
<context>
    <name>RemoteDevicesModel</name>
    <message>
        <source>الآي بي: %1</source>
        <extracomment>A device&apos;s local address: IP, then port.</extracomment>
        <translation>IP: %1</translation>
    </message>
    <message>
        <source>الراوتر: %1</source>
        <translation>Router: %1</translation>
    </message>
</context>
<context>
    <name>RemoteDevicesScreen</name>
    <message>
        <source>خطأ في تحميل البيانات: %1</source>
        <translation>Could not load the data: %1</translation>
    </message>
    <message>
        <source>يرجى تعبئة الحقول المطلوبة</source>
        <translation>Fill in the required fields</translation>
    </message>
    <message>
        <source>تمت إضافة الجهاز بنجاح!</source>
        <translation>Device added!</translation>
    </message>
    <message>
        <source>حدث خطأ</source>
        <translation>Something went wrong</translation>
    </message>
    <message>
        <source>حدث خطأ أثناء الحذف</source>
        <translation>Deleting failed</translation>
    </message>
    <message>
        <source>لا يمكن فتح الرابط</source>
        <translation>Cannot open the link</translation>
    </message>
    <message>
        <source>تم نسخ الرابط!</source>
        <translation>Link copied!</translation>
    </message>
</context>
<context>
    <name>ScreenBackend</name>
    <message>
        <source>حدث خطأ غير متوقع</source>
        <translation>An unexpected error occurred</translation>
    </message>
</context>
<context>
    <name>ServiceFormWidget</name>
    <message>
        <source>خطأ في الحفظ</source>
        <translation>Could not save</translation>
    </message>
</context>
<context>
    <name>ServicesTab</name>
    <message>
        <source>فشل في جلب الخدمات: %1</source>
        <translation>Could not fetch the services: %1</translation>
    </message>
    <message>
        <source>دقائق</source>
        <extracomment>A plan&apos;s validity unit, after its number.</extracomment>
        <translation>minutes</translation>
    </message>
    <message>
        <source>ساعات</source>
        <extracomment>A plan&apos;s validity unit, after its number.</extracomment>
        <translation>hours</translation>
    </message>
    <message>
        <source>شهور</source>
        <extracomment>A plan&apos;s validity unit, after its number.</extracomment>
        <translation>months</translation>
    </message>
    <message>
        <source>أيام</source>
        <extracomment>A plan&apos;s validity unit, after its number.</extracomment>
        <translation>days</translation>
    </message>
    <message>
        <source>من أول تسجيل دخول</source>
        <extracomment>How a plan&apos;s validity counts: from the first sign-in.</extracomment>
        <translation>from first sign-in</translation>
    </message>
    <message>
        <source>مستمر</source>
        <extracomment>How a plan&apos;s validity counts: continuously (also while signed out).</extracomment>
        <translation>continuous</translation>
    </message>
    <message>
        <source>وقت حقيقي</source>
        <extracomment>How a plan&apos;s validity counts: real time.</extracomment>
        <translation>real time</translation>
    </message>
    <message>
        <source>باقة بدون اسم</source>
        <translation>Unnamed plan</translation>
    </message>
    <message>
        <source>صلاحية: %1 (%2)</source>
        <extracomment>A plan&apos;s validity: its duration, then how it counts in brackets.</extracomment>
        <translation>Valid for: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>TabBarGlass</name>
    <message>
        <source>التنقل</source>
        <translation>Navigation</translation>
    </message>
</context>
</TS>
