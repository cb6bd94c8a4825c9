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
    <name>CardCopy</name>
    <message>
        <source>تم نسخ اسم المستخدم</source>
        <translation>Username copied</translation>
    </message>
    <message>
        <source>تم نسخ اسم المستخدم وكلمة المرور</source>
        <translation>Username and password copied</translation>
    </message>
</context>
<context>
    <name>CardDesignerCardContent</name>
    <message>
        <source>السعر</source>
        <translation>Price</translation>
    </message>
</context>
<context>
    <name>CardDesignerColorPicker</name>
    <message>
        <source>برتقالي محروق</source>
        <translation>Burnt orange</translation>
    </message>
    <message>
        <source>سماوي</source>
        <translation>Sky blue</translation>
    </message>
    <message>
        <source>بنفسجي</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>وردي</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>أخضر زمردي</source>
        <translation>Emerald green</translation>
    </message>
    <message>
        <source>كهرماني</source>
        <translation>Amber</translation>
    </message>
    <message>
        <source>أزرق</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>أحمر</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>اللون %1</source>
        <translation>Colour %1</translation>
    </message>
</context>
<context>
    <name>CardDesignerCustomImagePreview</name>
    <message>
        <source>تعذر عرض الصورة</source>
        <translation>Could not show the picture</translation>
    </message>
    <message>
        <source>ارفع صورة</source>
        <translation>Upload a picture</translation>
    </message>
    <message>
        <source>العنوان</source>
        <extracomment>Element of the card that can be moved: its title</extracomment>
        <translation>Title</translation>
    </message>
    <message>
        <source>اسم المستخدم</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>كلمة المرور</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>رمز QR</source>
        <translation>QR code</translation>
    </message>
    <message>
        <source>السعر</source>
        <translation>Price</translation>
    </message>
</context>
<context>
    <name>CardDesignerDraggable</name>
    <message>
        <source>اسحب العنصر أو حركه بالأسهم</source>
        <translation>Drag the item or move it with the arrow keys</translation>
    </message>
</context>
<context>
    <name>CardDesignerPreview</name>
    <message>
        <source>معاينة الكرت</source>
        <translation>Card preview</translation>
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
    <name>CardDesignerScreenView</name>
    <message>
        <source>مصمم الكروت</source>
        <translation>Card designer</translation>
    </message>
    <message>
        <source>لم تحفظ التغييرات التي أجريتها على تصميم الكرت. هل تريد حفظها قبل الخروج؟</source>
        <translation>Your changes to the card design are not saved. Save them before leaving?</translation>
    </message>
    <message>
        <source>حفظ</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>رجوع</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>جار التحميل</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>تصميم الكرت</source>
        <translation>Card design</translation>
    </message>
    <message>
        <source>إعدادات النص</source>
        <translation>Text settings</translation>
    </message>
    <message>
        <source>عنوان الكرت</source>
        <translation>Card title</translation>
    </message>
    <message>
        <source>الألوان</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>خيارات العرض</source>
        <translation>Display options</translation>
    </message>
    <message>
        <source>إظهار كلمة المرور</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>إظهار الشعار (Logo)</source>
        <translation>Show logo</translation>
    </message>
    <message>
        <source>تفعيل QR Code</source>
        <translation>Show QR code</translation>
    </message>
    <message>
        <source>إظهار السعر</source>
        <translation>Show price</translation>
    </message>
</context>
<context>
    <name>CardDesignerTemplateSelector</name>
    <message>
        <source>القالب</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>التصميم الافتراضي</source>
        <translation>Default design</translation>
    </message>
    <message>
        <source>التصميم الكلاسيكي</source>
        <translation>Classic design</translation>
    </message>
    <message>
        <source>تصميم بصورة خلفية</source>
        <translation>Background picture design</translation>
    </message>
    <message>
        <source>تم رفع الصورة بنجاح (المس للتغيير)</source>
        <translation>Picture uploaded (tap to change)</translation>
    </message>
    <message>
        <source>اختر صورة من جهازك</source>
        <translation>Choose a picture from your computer</translation>
    </message>
</context>
<context>
    <name>CardSearch</name>
    <message>
        <source>جاري البحث: %1 من %2 مجموعة</source>
        <translation>Searching: %1 of %2 batches</translation>
    </message>
    <message>
        <source>توقف البحث: %1 من %2 مجموعة</source>
        <translation>Search stopped: %1 of %2 batches</translation>
    </message>
    <message>
        <source>تم العثور على الكرت</source>
        <translation>Card found</translation>
    </message>
    <message>
        <source>اكتمل البحث: %1 من %2 مجموعة</source>
        <translation>Search finished: %1 of %2 batches</translation>
    </message>
    <message>
        <source>تعذرت قراءة المجموعة %1</source>
        <translation>Could not read batch %1</translation>
    </message>
    <message>
        <source>باقة</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>روتر</source>
        <translation>Router</translation>
    </message>
</context>
<context>
    <name>CardsBatchHeader</name>
    <message>
        <source>، </source>
        <extracomment>Separator between the parts of a name a screen reader speaks</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>كروتها معروضة بجانب القائمة</source>
        <translation>Its cards are shown beside the list</translation>
    </message>
    <message>
        <source>طي المجموعة</source>
        <translation>Collapse the batch</translation>
    </message>
    <message>
        <source>عرض كروت المجموعة</source>
        <translation>Show the batch&apos;s cards</translation>
    </message>
    <message>
        <source>طباعة المجموعة</source>
        <translation>Print batch</translation>
    </message>
    <message>
        <source>تصدير المجموعة PDF</source>
        <translation>Export batch as PDF</translation>
    </message>
    <message>
        <source>حذف المجموعة</source>
        <translation>Delete batch</translation>
    </message>
</context>
<context>
    <name>CardsBatchList</name>
    <message>
        <source>مجموعات الكروت</source>
        <translation>Card batches</translation>
    </message>
</context>
<context>
    <name>CardsBatchPrintDialog</name>
    <message>
        <source>طباعة المجموعة 🖨️</source>
        <translation>Print batch 🖨️</translation>
    </message>
    <message>
        <source>اختر الكروت المراد طباعتها (%1 كرت في المجموعة):</source>
        <translation>Choose the cards to print (the batch has %1):</translation>
    </message>
    <message>
        <source>من الكرت</source>
        <translation>From card</translation>
    </message>
    <message>
        <source>إلى الكرت</source>
        <translation>To card</translation>
    </message>
    <message>
        <source>%1 من %2</source>
        <extracomment>Cards printed so far, of all cards to print</extracomment>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>تمت طباعة %1 من %2</source>
        <translation>%1 of %2 printed</translation>
    </message>
    <message>
        <source>تقدم الطباعة</source>
        <translation>Printing progress</translation>
    </message>
    <message>
        <source>جاري طباعة الكرت رقم %1...</source>
        <translation>Printing card %1...</translation>
    </message>
    <message>
        <source>توقفت الطباعة عند الكرت رقم %1</source>
        <translation>Printing paused at card %1</translation>
    </message>
    <message>
        <source>اكتملت الطباعة ✅</source>
        <translation>Printing complete ✅</translation>
    </message>
    <message>
        <source>أُوقفت الطباعة</source>
        <translation>Printing stopped</translation>
    </message>
    <message>
        <source>إلغاء</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>إغلاق</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>إيقاف الطباعة</source>
        <translation>Stop printing</translation>
    </message>
    <message>
        <source>استئناف</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>بدء الطباعة</source>
        <translation>Start printing</translation>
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
    <name>CardsCardLine</name>
    <message>
        <source>طباعة الكرت %1</source>
        <translation>Print card %1</translation>
    </message>
    <message>
        <source>نسخ اسم المستخدم</source>
        <translation>Copy username</translation>
    </message>
    <message>
        <source>نسخ اسم المستخدم وكلمة المرور</source>
        <translation>Copy username and password</translation>
    </message>
</context>
<context>
    <name>CardsCsvExport</name>
    <message>
        <source>اسم المستخدم</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>كلمة المرور</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>الحالة</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>الباقة</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>الراوتر</source>
        <translation>Router</translation>
    </message>
    <message>
        <source>رقم المجموعة</source>
        <translation>Batch number</translation>
    </message>
    <message>
        <source>تاريخ الإنشاء</source>
        <translation>Created at</translation>
    </message>
    <message>
        <source>تم حفظ %1 كرت في %2</source>
        <translation>Saved %1 cards to %2</translation>
    </message>
    <message>
        <source>فشل تصدير CSV: </source>
        <translation>CSV export failed: </translation>
    </message>
</context>
<context>
    <name>CardsCsvProgressDialog</name>
    <message>
        <source>جاري تصدير الكروت إلى CSV...</source>
        <translation>Exporting cards to CSV...</translation>
    </message>
    <message>
        <source>تمت كتابة %1 من %2 كرت</source>
        <translation>%1 of %2 cards written</translation>
    </message>
    <message>
        <source>تمت كتابة %1 كرت</source>
        <translation>%1 cards written</translation>
    </message>
</context>
<context>
    <name>CardsGenerateSheet</name>
    <message>
        <source>إنشاء كروت جديدة</source>
        <translation>Create new cards</translation>
    </message>
    <message>
        <source>جاري التحميل</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>إغلاق</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>العدد</source>
        <extracomment>How many cards to make</extracomment>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>بادئة (Prefix)</source>
        <translation>Prefix</translation>
    </message>
    <message>
        <source>الباقة المختارة</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>الروتر المستهدف</source>
        <translation>Target router</translation>
    </message>
    <message>
        <source>إعدادات متقدمة</source>
        <translation>Advanced settings</translation>
    </message>
    <message>
        <source>نمط اسم المستخدم</source>
        <translation>Username pattern</translation>
    </message>
    <message>
        <source>طول اليوزر</source>
        <translation>Username length</translation>
    </message>
    <message>
        <source>طول الباسورد</source>
        <translation>Password length</translation>
    </message>
    <message>
        <source>اسم المستخدم فقط (بدون كلمة سر)</source>
        <translation>Username only (no password)</translation>
    </message>
    <message>
        <source>بدء التوليد ⚡</source>
        <translation>Generate ⚡</translation>
    </message>
</context>
<context>
    <name>CardsMoreRow</name>
    <message>
        <source>عرض المزيد..</source>
        <translation>Show more..</translation>
    </message>
</context>
<context>
    <name>CardsPdfDialog</name>
    <message>
        <source>إعدادات الطباعة 🖨️</source>
        <translation>Print settings 🖨️</translation>
    </message>
    <message>
        <source>حدد تقسيم الكروت في الصفحة الواحدة:</source>
        <translation>Set how the cards are laid out on each page:</translation>
    </message>
    <message>
        <source>الأعمدة</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>الصفوف</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>سيتم إنشاء ملف PDF مرتب وجاهز للطباعة</source>
        <translation>A tidy PDF file ready for printing will be made</translation>
    </message>
    <message>
        <source>إلغاء</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>طباعة 🖨️</source>
        <translation>Print 🖨️</translation>
    </message>
    <message>
        <source>طباعة على طابعة مكتبية</source>
        <translation>Print on an office printer</translation>
    </message>
    <message>
        <source>تحميل و مشاركة</source>
        <translation>Download and share</translation>
    </message>
    <message>
        <source>تصدير CSV</source>
        <translation>Export CSV</translation>
    </message>
</context>
<context>
    <name>CardsProgressDialog</name>
    <message>
        <source>جاري تجهيز ملف PDF...</source>
        <translation>Preparing the PDF file...</translation>
    </message>
    <message>
        <source>%1 كيلوبايت</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 ميغابايت</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>بانتظار رد الخادم...</source>
        <translation>Waiting for the server...</translation>
    </message>
    <message>
        <source>تم استلام %1</source>
        <translation>%1 received</translation>
    </message>
    <message>
        <source>تم استلام %1 من %2 (%3%)</source>
        <translation>%1 of %2 received (%3%)</translation>
    </message>
    <message>
        <source>إلغاء</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CardsProgressRow</name>
    <message>
        <source>جاري تحميل الكروت</source>
        <translation>Loading cards</translation>
    </message>
</context>
<context>
    <name>CardsSearchField</name>
    <message>
        <source>البحث عن كرت</source>
        <translation>Find a card</translation>
    </message>
    <message>
        <source>اسم المستخدم أو جزء منه</source>
        <translation>Username or part of it</translation>
    </message>
    <message>
        <source>مسح البحث</source>
        <translation>Clear search</translation>
    </message>
</context>
<context>
    <name>CardsSearchResultLine</name>
    <message>
        <source>بدون كلمة مرور</source>
        <translation>No password</translation>
    </message>
    <message>
        <source>فتح المجموعة عند هذا الكرت</source>
        <translation>Open the batch at this card</translation>
    </message>
    <message>
        <source>إخفاء كلمة المرور</source>
        <translation>Hide password</translation>
    </message>
    <message>
        <source>إظهار كلمة المرور</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>نسخ اسم المستخدم</source>
        <translation>Copy username</translation>
    </message>
    <message>
        <source>نسخ اسم المستخدم وكلمة المرور</source>
        <translation>Copy username and password</translation>
    </message>
    <message>
        <source>، </source>
        <extracomment>Joins the parts of a spoken name.</extracomment>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>CardsSearchResults</name>
    <message>
        <source>إيقاف البحث</source>
        <translation>Stop search</translation>
    </message>
    <message>
        <source>لا توجد كروت مطابقة</source>
        <translation>No matching cards</translation>
    </message>
    <message>
        <source>نتائج البحث</source>
        <translation>Search results</translation>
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
    <message>
        <source>تعذرت قراءة المجموعة %1</source>
        <translation>Could not read batch %1</translation>
    </message>
</context>
<context>
    <name>CardsTabView</name>
    <message>
        <source>مجموعات الكروت</source>
        <translation>Card batches</translation>
    </message>
    <message>
        <source>إدارة وتوليد كروت الواي فاي</source>
        <translation>Manage and generate Wi-Fi cards</translation>
    </message>
    <message>
        <source>اختيار الطابعة</source>
        <translation>Choose printer</translation>
    </message>
    <message>
        <source>إنشاء كروت جديدة</source>
        <translation>Create new cards</translation>
    </message>
    <message>
        <source>جاري التحميل</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>لا توجد مجموعات حالياً.</source>
        <translation>No batches yet.</translation>
    </message>
    <message>
        <source>اختر مجموعة لعرض كروتها</source>
        <translation>Choose a batch to see its cards</translation>
    </message>
    <message>
        <source>حذف المجموعة</source>
        <translation>Delete batch</translation>
    </message>
    <message>
        <source>هل أنت متأكد من حذف هذه المجموعة بالكامل؟ لا يمكن التراجع عن هذا الإجراء.</source>
        <translation>Delete this whole batch? This cannot be undone.</translation>
    </message>
    <message>
        <source>حذف</source>
        <extracomment>Button: delete for good</extracomment>
        <translation>Delete</translation>
    </message>
    <message>
        <source>إلغاء</source>
        <translation>Cancel</translation>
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
    <name>ConfirmDialog</name>
    <message>
        <source>نعم</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>إلغاء</source>
        <translation>Cancel</translation>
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
    <name>DashboardCountrySheet</name>
    <message>
        <source>اختر دولتك لتحديث العملة</source>
        <translation>Choose your country to update the currency</translation>
    </message>
    <message>
        <source>، </source>
        <extracomment>Separator between the parts of a name a screen reader speaks</extracomment>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>DashboardHeaderBar</name>
    <message>
        <source>أهلاً بك،</source>
        <extracomment>Greeting; the operator&apos;s name follows on the next line</extracomment>
        <translation>Welcome,</translation>
    </message>
    <message>
        <source>تفاصيل الباقة</source>
        <translation>Subscription details</translation>
    </message>
    <message>
        <source>الوضع الداكن</source>
        <translation>Dark mode</translation>
    </message>
    <message>
        <source>الوضع الفاتح</source>
        <translation>Light mode</translation>
    </message>
    <message>
        <source>تغيير العملة</source>
        <translation>Change currency</translation>
    </message>
    <message>
        <source>تسجيل الخروج</source>
        <translation>Log out</translation>
    </message>
</context>
<context>
    <name>DashboardPackageDialog</name>
    <message>
        <source>غير محدد</source>
        <translation>Not set</translation>
    </message>
    <message>
        <source>تفاصيل الباقة</source>
        <translation>Subscription details</translation>
    </message>
    <message>
        <source>تاريخ الانتهاء</source>
        <translation>Expiry date</translation>
    </message>
    <message>
        <source>الكروت المسموحة</source>
        <translation>Cards allowed</translation>
    </message>
    <message>
        <source>حسناً</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DashboardProfitChart</name>
    <message>
        <source>مخطط الأرباح</source>
        <translation>Profit chart</translation>
    </message>
</context>
<context>
    <name>DashboardProfitsSection</name>
    <message>
        <source>ملخص الأرباح</source>
        <translation>Profit summary</translation>
    </message>
    <message>
        <source>إعادة تعيين</source>
        <extracomment>Set the profit and usage figures back to zero</extracomment>
        <translation>Reset</translation>
    </message>
    <message>
        <source>أرباح اليوم</source>
        <translation>Today&apos;s profit</translation>
    </message>
    <message>
        <source>أرباح الشهر</source>
        <translation>This month&apos;s profit</translation>
    </message>
    <message>
        <source>استهلاك اليوم</source>
        <translation>Today&apos;s usage</translation>
    </message>
    <message>
        <source>استهلاك الشهر</source>
        <translation>This month&apos;s usage</translation>
    </message>
</context>
<context>
    <name>DashboardRouterCard</name>
    <message>
        <source>، </source>
        <extracomment>Separator between the parts of a name a screen reader speaks</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>نسخ عنوان الدخول</source>
        <translation>Copy the login address</translation>
    </message>
    <message>
        <source>مستقر وجاهز للعمل</source>
        <translation>Stable and ready</translation>
    </message>
    <message>
        <source>فشل الاتصال بالراوتر</source>
        <translation>Could not reach the router</translation>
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
    <name>DashboardScreenView</name>
    <message>
        <source>لوحة التحكم</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <source>حالة الراوترات</source>
        <translation>Router status</translation>
    </message>
    <message>
        <source>جار التحميل</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>لا توجد بيانات متاحة</source>
        <translation>No data available</translation>
    </message>
    <message>
        <source>المتصلين الآن (هوت سبوت)</source>
        <translation>Online now (hotspot)</translation>
    </message>
    <message>
        <source>الكروت المباعة</source>
        <translation>Cards sold</translation>
    </message>
    <message>
        <source>الكروت النشطة/المطبوعة</source>
        <translation>Active/printed cards</translation>
    </message>
    <message>
        <source>لا توجد راوترات متصلة</source>
        <translation>No routers connected</translation>
    </message>
    <message>
        <source>غير متصل حالياً</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>جار التحديث</source>
        <translation>Refreshing</translation>
    </message>
    <message>
        <source>إعادة تعيين</source>
        <extracomment>Set the profit and usage figures back to zero</extracomment>
        <translation>Reset</translation>
    </message>
    <message>
        <source>سيتم إعادة تعيين جميع الأرباح واستهلاك الجيجات.
هل أنت متأكد؟</source>
        <translation>All profits and data usage will be reset.
Are you sure?</translation>
    </message>
    <message>
        <source>إلغاء</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>تأكيد Reset</source>
        <translation>Confirm reset</translation>
    </message>
    <message>
        <source>تسجيل الخروج</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>هل أنت متأكد من رغبتك في تسجيل الخروج؟</source>
        <translation>Do you really want to log out?</translation>
    </message>
    <message>
        <source>خروج</source>
        <extracomment>Button: sign out of the account</extracomment>
        <translation>Log out</translation>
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
    <name>HotspotDesignerLogo</name>
    <message>
        <source>الشعار</source>
        <translation>Logo</translation>
    </message>
</context>
<context>
    <name>HotspotDesignerMethodSwitch</name>
    <message>
        <source>كود واحد فقط</source>
        <translation>Single code only</translation>
    </message>
    <message>
        <source>يوزر وباسورد</source>
        <translation>Username and password</translation>
    </message>
</context>
<context>
    <name>HotspotDesignerPreview</name>
    <message>
        <source>المعاينة الحية (Live Preview)</source>
        <translation>Live Preview</translation>
    </message>
    <message>
        <source>المعاينة الحية</source>
        <translation>Live preview</translation>
    </message>
</context>
<context>
    <name>HotspotDesignerSaveButton</name>
    <message>
        <source>تثبيت التحفة الفنية 🚀</source>
        <translation>Install the masterpiece 🚀</translation>
    </message>
    <message>
        <source>جار التثبيت</source>
        <translation>Installing</translation>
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
    <name>HotspotDesignerScreenView</name>
    <message>
        <source>مصمم صفحات الهوت سبوت</source>
        <translation>Hotspot page designer</translation>
    </message>
    <message>
        <source>لم تثبّت التصميم الذي أعددته على الراوتر. هل تريد تثبيته قبل الخروج؟</source>
        <translation>You have not installed your design on the router. Install it before leaving?</translation>
    </message>
    <message>
        <source>تثبيت</source>
        <extracomment>The button that installs the designed page on the router.</extracomment>
        <translation>Install</translation>
    </message>
    <message>
        <source>VIP البطاقة الفاخرة</source>
        <translation>VIP luxury card</translation>
    </message>
    <message>
        <source>Mac OS نافذة نظام</source>
        <translation>Mac OS window</translation>
    </message>
    <message>
        <source>AI واجهة الذكاء</source>
        <translation>AI interface</translation>
    </message>
    <message>
        <source>سماوي</source>
        <translation>cyan</translation>
    </message>
    <message>
        <source>بنفسجي</source>
        <translation>purple</translation>
    </message>
    <message>
        <source>أخضر</source>
        <translation>green</translation>
    </message>
    <message>
        <source>برتقالي</source>
        <translation>orange</translation>
    </message>
    <message>
        <source>وردي</source>
        <translation>pink</translation>
    </message>
    <message>
        <source>رجوع</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>1. اختر الراوتر المستهدف</source>
        <translation>1. Choose the target router</translation>
    </message>
    <message>
        <source>جار تحميل الراوترات</source>
        <translation>Loading the routers</translation>
    </message>
    <message>
        <source>الراوتر</source>
        <translation>Router</translation>
    </message>
    <message>
        <source>2. اختر القالب الفني</source>
        <translation>2. Choose the template</translation>
    </message>
    <message>
        <source>3. طريقة تسجيل الدخول</source>
        <translation>3. Sign-in method</translation>
    </message>
    <message>
        <source>4. اللون الأساسي للصفحة</source>
        <translation>4. The page&apos;s main colour</translation>
    </message>
    <message>
        <source>اللون %1</source>
        <extracomment>A colour swatch&apos;s name for screen readers: &quot;colour &lt;name&gt;&quot;.</extracomment>
        <translation>Colour %1</translation>
    </message>
    <message>
        <source>5. البيانات واللوجو</source>
        <translation>5. Details and logo</translation>
    </message>
    <message>
        <source>رسالة الترحيب (مثال: أهلاً بك في شبكتنا)</source>
        <translation>Welcome message (e.g. Welcome to our network)</translation>
    </message>
    <message>
        <source>رقم الدعم الفني</source>
        <translation>Support phone number</translation>
    </message>
    <message>
        <source>رابط اللوجو (اختياري - URL)</source>
        <translation>Logo link (optional - URL)</translation>
    </message>
</context>
<context>
    <name>HotspotDesignerVipCard</name>
    <message>
        <source>اقلب البطاقة إلى الوجه</source>
        <translation>Turn the card to its front</translation>
    </message>
    <message>
        <source>اقلب البطاقة إلى الظهر</source>
        <translation>Turn the card to its back</translation>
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
    <name>LoginScreenView</name>
    <message>
        <source>تسجيل الدخول</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>اسم المستخدم</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>كلمة المرور</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>تذكرني</source>
        <translation>Remember me</translation>
    </message>
    <message>
        <source>دخول</source>
        <extracomment>The sign-in button.</extracomment>
        <translation>Sign in</translation>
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
    <name>PasswordField</name>
    <message>
        <source>إظهار كلمة المرور</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>إخفاء كلمة المرور</source>
        <translation>Hide password</translation>
    </message>
</context>
<context>
    <name>PrinterSelectionDeviceRow</name>
    <message>
        <source>إزالة الطابعة من القائمة</source>
        <translation>Remove the printer from the list</translation>
    </message>
    <message>
        <source>اتصال</source>
        <extracomment>Button: connect to this printer</extracomment>
        <translation>Connect</translation>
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
    <name>PrinterSelectionDialogView</name>
    <message>
        <source>الطابعات المقترنة</source>
        <translation>Paired printers</translation>
    </message>
    <message>
        <source>جاري التحميل</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>طابعات البلوتوث</source>
        <translation>Bluetooth printers</translation>
    </message>
    <message>
        <source>طابعات USB</source>
        <translation>USB printers</translation>
    </message>
    <message>
        <source>لا توجد طابعة موصولة بمنفذ USB. صِل الطابعة وشغّلها ثم اضغط تحديث.</source>
        <translation>No printer is plugged into a USB port. Plug the printer in, switch it on, then press Refresh.</translation>
    </message>
    <message>
        <source>طابعات الشبكة</source>
        <translation>Network printers</translation>
    </message>
    <message>
        <source>عنوان الطابعة (192.168.1.50)</source>
        <translation>Printer address (192.168.1.50)</translation>
    </message>
    <message>
        <source>عنوان الطابعة</source>
        <translation>Printer address</translation>
    </message>
    <message>
        <source>المنفذ</source>
        <extracomment>Network port number of a printer</extracomment>
        <translation>Port</translation>
    </message>
    <message>
        <source>اتصال</source>
        <extracomment>Button: connect to this printer</extracomment>
        <translation>Connect</translation>
    </message>
    <message>
        <source>اتصال بطابعة الشبكة</source>
        <translation>Connect to the network printer</translation>
    </message>
    <message>
        <source>جاري الاتصال بالطابعة...</source>
        <translation>Connecting to the printer...</translation>
    </message>
    <message>
        <source>اكتب عنوان الطابعة في الشبكة؛ المنفذ 9100 في أغلب الطابعات.</source>
        <translation>Type the printer&apos;s network address; most printers use port 9100.</translation>
    </message>
    <message>
        <source>إغلاق</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>تحديث</source>
        <translation>Refresh</translation>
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
    <name>RemoteDevicesAddDialog</name>
    <message>
        <source>إضافة جهاز محلي جديد</source>
        <translation>Add a new local device</translation>
    </message>
    <message>
        <source>الراوتر</source>
        <translation>Router</translation>
    </message>
    <message>
        <source>اسم الجهاز (مثال: كاميرا 1)</source>
        <translation>Device name (e.g. Camera 1)</translation>
    </message>
    <message>
        <source>الآي بي المحلي (Local IP)</source>
        <translation>Local IP</translation>
    </message>
    <message>
        <source>البورت (غالباً 80)</source>
        <translation>Port (usually 80)</translation>
    </message>
    <message>
        <source>إلغاء</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>إضافة</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>RemoteDevicesCard</name>
    <message>
        <source>انسخ الرابط</source>
        <translation>Copy the link</translation>
    </message>
    <message>
        <source>%1 — انقر لنسخ الرابط</source>
        <translation>%1 — click to copy the link</translation>
    </message>
    <message>
        <source>فتح الرابط</source>
        <translation>Open link</translation>
    </message>
    <message>
        <source>حذف الجهاز</source>
        <translation>Delete device</translation>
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
    <name>RemoteDevicesScreenView</name>
    <message>
        <source>الأجهزة المحلية</source>
        <translation>Local devices</translation>
    </message>
    <message>
        <source>الأجهزة المحلية (Remote Access)</source>
        <translation>Local devices (remote access)</translation>
    </message>
    <message>
        <source>إضافة جهاز</source>
        <translation>Add device</translation>
    </message>
    <message>
        <source>تحديث</source>
        <extracomment>Button: load the list again</extracomment>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>جار التحميل</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>لا توجد أجهزة محلية مضافة</source>
        <translation>No local devices added</translation>
    </message>
    <message>
        <source>إضافة جهاز جديد</source>
        <translation>Add a new device</translation>
    </message>
    <message>
        <source>الأجهزة</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>تأكيد الحذف</source>
        <translation>Confirm deletion</translation>
    </message>
    <message>
        <source>هل أنت متأكد من حذف هذا الجهاز؟ سيتوقف الوصول إليه من الخارج.</source>
        <translation>Delete this device? It will no longer be reachable from outside.</translation>
    </message>
    <message>
        <source>حذف</source>
        <extracomment>Button: delete for good</extracomment>
        <translation>Delete</translation>
    </message>
    <message>
        <source>إلغاء</source>
        <translation>Cancel</translation>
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
    <message numerus="yes">
        <source>%n دقائق</source>
        <extracomment>A plan&apos;s validity: its number and unit.</extracomment>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ساعات</source>
        <extracomment>A plan&apos;s validity: its number and unit.</extracomment>
        <translation>
            <numerusform>%n hour</numerusform>
            <numerusform>%n hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n شهور</source>
        <extracomment>A plan&apos;s validity: its number and unit.</extracomment>
        <translation>
            <numerusform>%n month</numerusform>
            <numerusform>%n months</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n أيام</source>
        <extracomment>A plan&apos;s validity: its number and unit.</extracomment>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ServicesTabBanner</name>
    <message>
        <source>مصمم صفحات الهوت سبوت</source>
        <translation>Hotspot page designer</translation>
    </message>
    <message>
        <source>صمم واجهة دخول شبكتك بلمسة جمالية</source>
        <translation>Give your network&apos;s login page a beautiful look</translation>
    </message>
</context>
<context>
    <name>ServicesTabCard</name>
    <message>
        <source>تعديل</source>
        <extracomment>Button: edit this plan</extracomment>
        <translation>Edit</translation>
    </message>
</context>
<context>
    <name>ServicesTabFormSheet</name>
    <message>
        <source>تعديل الباقة</source>
        <translation>Edit plan</translation>
    </message>
    <message>
        <source>إضافة باقة جديدة</source>
        <translation>Add a new plan</translation>
    </message>
    <message>
        <source>دقيقة</source>
        <extracomment>Unit of a plan&apos;s validity</extracomment>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>ساعة</source>
        <extracomment>Unit of a plan&apos;s validity</extracomment>
        <translation>Hours</translation>
    </message>
    <message>
        <source>يوم</source>
        <extracomment>Unit of a plan&apos;s validity</extracomment>
        <translation>Days</translation>
    </message>
    <message>
        <source>شهر</source>
        <extracomment>Unit of a plan&apos;s validity</extracomment>
        <translation>Months</translation>
    </message>
    <message>
        <source>وقت حقيقي</source>
        <extracomment>Validity type: only the time the card is connected counts</extracomment>
        <translation>Connected time</translation>
    </message>
    <message>
        <source>من أول تسجيل دخول</source>
        <extracomment>Validity type: the time runs from the card&apos;s first login, connected or not</extracomment>
        <translation>From first login</translation>
    </message>
    <message>
        <source>ميجا</source>
        <extracomment>Unit of a plan&apos;s data limit (megabytes)</extracomment>
        <translation>MB</translation>
    </message>
    <message>
        <source>جيجا</source>
        <extracomment>Unit of a plan&apos;s data limit (gigabytes)</extracomment>
        <translation>GB</translation>
    </message>
    <message>
        <source>اسم الباقة (مثلاً: ساعة التنين)</source>
        <translation>Plan name (e.g. Dragon Hour)</translation>
    </message>
    <message>
        <source>الروتر المرتبط</source>
        <translation>Linked router</translation>
    </message>
    <message>
        <source>نوع الصلاحية</source>
        <translation>Validity type</translation>
    </message>
    <message>
        <source>السعر (بالجنيه)</source>
        <translation>Price (EGP)</translation>
    </message>
    <message>
        <source>المدة</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>الوحدة</source>
        <extracomment>Caption of a unit drop-down</extracomment>
        <translation>Unit</translation>
    </message>
    <message>
        <source>الرفع (Upload)</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>التحميل (Download)</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>حد الداتا</source>
        <translation>Data limit</translation>
    </message>
    <message>
        <source>حفظ التغييرات 💾</source>
        <translation>Save changes 💾</translation>
    </message>
</context>
<context>
    <name>ServicesTabList</name>
    <message>
        <source>الباقات</source>
        <translation>Plans</translation>
    </message>
</context>
<context>
    <name>ServicesTabView</name>
    <message>
        <source>الخدمات والباقات</source>
        <translation>Services and plans</translation>
    </message>
    <message>
        <source>إدارة خطط أسعار الواي فاي</source>
        <translation>Manage Wi-Fi price plans</translation>
    </message>
    <message>
        <source>إضافة باقة جديدة</source>
        <translation>Add a new plan</translation>
    </message>
    <message>
        <source>جاري التحميل</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>لا توجد خدمات متاحة حالياً.</source>
        <translation>No services available yet.</translation>
    </message>
</context>
<context>
    <name>TabBarGlass</name>
    <message>
        <source>التنقل</source>
        <translation>Navigation</translation>
    </message>
</context>
<context>
    <name>UnsavedChangesDialog</name>
    <message>
        <source>حفظ</source>
        <extracomment>Button: store the changes and leave</extracomment>
        <translation>Save</translation>
    </message>
    <message>
        <source>خروج دون حفظ</source>
        <translation>Leave without saving</translation>
    </message>
    <message>
        <source>البقاء</source>
        <extracomment>Button: stay on the screen with the changes</extracomment>
        <translation>Stay</translation>
    </message>
    <message>
        <source>تغييرات غير محفوظة</source>
        <translation>Unsaved changes</translation>
    </message>
</context>
</TS>
