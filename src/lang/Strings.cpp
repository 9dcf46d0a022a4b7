/*
 * Holds the interface texts in English and Farsi as two complete Strings records with the same
 * fields. The two factories build the records, and LanguageManager keeps one of each and hands out
 * the one for the current language. Texts with a changing number carry the marker "$$", which fill
 * replaces just before the text is shown. textKeys pairs a name with a pointer to the field, so
 * one table reads either record. A new text therefore needs its field, a value in both factories
 * at the field's place in the declaration order, and a row in the key table.
 */
#include "lang/Strings.h"

namespace {

// The legal texts are shown whole, word-wrapped, with the same left-to-right base direction as
// every other text. A full stop that ends a Farsi line is followed by a right-to-left mark so
// that it shows at the Farsi reader's end of the line. The Farsi texts join the verb prefixes
// "می" and "نمی", the plural "ها" and the "ی" after a final "ه" to their word with a zero-width
// non-joiner (U+200C), never a space, so wrapping cannot part them.
const char* const PRIVACY_POLICY_EN =
    "This policy explains what the Pocketline team, the operator of the Pocketline pool game, keeps about you when you play, and why. Please read it together with the terms and conditions.\n"
    "\n"
    "What we collect\n"
    "Your username, your scrambled password, the e-mail address, names and phone number you choose to give, a device identifier, and your game record: matches, cups, gold, energy, cues, honors, friends and chat messages.\n"
    "\n"
    "Why we collect it\n"
    "To keep your account safe, pair you with opponents, run tournaments and the leaderboard, deliver purchases and rewards, remind you of free energy, and keep every match fair.\n"
    "\n"
    "What others see\n"
    "Other players see your username, avatar, level, cups, honors, statistics and online status. A chat message reaches only the friend you write to.\n"
    "\n"
    "Sharing\n"
    "We do not sell your data. The matchmaking, payment and notification services we use receive only what they need to do their work. We disclose data only when the law requires it.\n"
    "\n"
    "Keeping and deleting\n"
    "We keep your data while your account exists. Your login stays on your device until you sign out. Ask us through the game's support channel and we will delete your account and its data within thirty days.\n"
    "\n"
    "Changes\n"
    "We may update this policy from time to time. If a change is important, we tell you in the game before it applies.";

// The neighbouring literals join into one string, so line breaks come only from the written "\n".
// A heading ends with one, a paragraph is followed by an empty line, and the last paragraph has
// none, so no blank line trails the text. A source line that loses its "\n" runs into the next one
// without even a space. The text has an introduction and ten headed sections, and the Farsi terms
// keep the same sections in the same order; a clause changed here has to be changed there as well.
const char* const TERMS_AND_CONDITIONS_EN =
    "These terms govern your use of Pocketline, the online eight-ball pool game operated by the Pocketline team. By creating an account, playing as a guest or buying anything in the game, you accept them. If you do not accept them, please do not use the game.\n"
    "\n"
    "Your account\n"
    "You may hold one account. Keep your username and password to yourself; you are responsible for what happens under your account. A guest account lives on one device only: if you remove the game or change your device before you secure the account with a password, it may be lost. You must give true information in the personal information form.\n"
    "\n"
    "Fair play\n"
    "Play every match yourself and to win. You may not use programs that aim, shoot or play for you, change the game or its traffic, exploit faults, agree results with other players, or open several accounts to gain rewards, cups or tournament places. We may end a match, take away winnings, reset statistics or ban an account when we find such play. A ban is shown in the game together with its length and reason.\n"
    "\n"
    "Behaviour\n"
    "Treat other players with respect. Do not use names, avatars or chat to insult, threaten, cheat or harass anyone, or to advertise. We may limit chat or friend requests for players who abuse them.\n"
    "\n"
    "Virtual items\n"
    "Gold, energy, cues, cue shards, avatars, chat packs and friend slots are virtual items. They have no value outside the game, cannot be exchanged for money and cannot be moved to another account. You receive a licence to use them in the game while your account is in good standing; you do not own them. A cue's charge is used up by matches and must be recharged in the shop. Prices, rewards and the strength of items may change as we balance the game.\n"
    "\n"
    "Purchases\n"
    "Gold is bought through the store of your device, and its rules and refund policy apply to payment. A purchase is final once the gold has been added to your account. If a purchase has been paid for but the gold has not arrived, contact us through the game's support channel with the details of the payment and we will put it right. Discount codes are valid only for the time and number of uses stated when they are given.\n"
    "\n"
    "Matches and tournaments\n"
    "Quick matches, friendly matches and tournaments are played online and need a working connection. Entering a match may cost energy. If your connection drops, the game tries to bring you back into the match for a short time; a match that cannot be resumed is decided by the rules of the match room. Tournament times, leagues, entry conditions and prizes are announced in the game and may change before a tournament starts.\n"
    "\n"
    "Availability\n"
    "We work to keep the game running, but it may be interrupted for maintenance, updates or reasons beyond our control. Some updates are required: an older version of the game may stop working until you install the new one. We may change, add or remove features, and we may close the game after announcing it in advance.\n"
    "\n"
    "Liability\n"
    "The game is provided as it is. To the extent the law allows, we are not liable for lost progress, lost items or indirect losses caused by interruptions, faults or the loss of your device. Nothing in these terms limits rights that the law gives you and that cannot be waived.\n"
    "\n"
    "Ending your account\n"
    "You may stop playing and ask us to delete your account at any time. We may suspend or close an account that breaks these terms. When an account is closed, its virtual items are lost.\n"
    "\n"
    "Changes to these terms\n"
    "We may update these terms. We tell you about important changes in the game before they apply; if you keep playing afterwards, the new terms apply to you.";

// Follows the English policy section by section: an introduction, then six headed parts. Facts
// stated in words must agree in both, such as the thirty days for deleting an account. Each
// paragraph ends with a full stop and U+200F before the line break. That invisible mark is a
// strong right-to-left character, so the stop stands between two right-to-left characters and
// takes their direction; without it the stop would take the left-to-right base direction and show
// at the right, where the Farsi reader starts. Headings have no full stop and so need no mark.
const char* const PRIVACY_POLICY_FA =
    "این سیاست توضیح می\u200cدهد که تیم پاکت لاین، گرداننده\u200cی بازی بیلیارد پاکت لاین، هنگام بازی شما چه اطلاعاتی از شما نگه می\u200cدارد و به چه دلیل. لطفا آن را همراه با قوانین استفاده بخوانید.\u200f\n"
    "\n"
    "اطلاعاتی که جمع آوری می\u200cکنیم\n"
    "نام کاربری، رمز ورود رمزگذاری شده، ایمیل، نام و شماره موبایلی که خودتان وارد می\u200cکنید، شناسه\u200cی دستگاه و سابقه\u200cی بازی شما شامل بازی\u200cها، کاپ\u200cها، طلا، انرژی، چوب\u200cها، افتخارات، دوستان و پیام\u200cهای چت.\u200f\n"
    "\n"
    "دلیل جمع آوری\n"
    "برای حفظ امنیت اکانت شما، پیدا کردن حریف، برگزاری مسابقات و جدول رده بندی، تحویل خریدها و جوایز، یادآوری انرژی رایگان و منصفانه نگه داشتن همه\u200cی بازی\u200cها.\u200f\n"
    "\n"
    "آنچه دیگران می\u200cبینند\n"
    "بازیکنان دیگر نام کاربری، آواتار، سطح، کاپ\u200cها، افتخارات، آمار و وضعیت آنلاین شما را می\u200cبینند. پیام چت فقط به همان دوستی می\u200cرسد که برای او می\u200cنویسید.\u200f\n"
    "\n"
    "اشتراک گذاری\n"
    "ما اطلاعات شما را نمی\u200cفروشیم. سرویس\u200cهای رقیب یابی، پرداخت و اعلان که از آنها استفاده می\u200cکنیم فقط آنچه را برای کارشان لازم است دریافت می\u200cکنند. اطلاعات را فقط در صورت الزام قانونی در اختیار دیگران قرار می\u200cدهیم.\u200f\n"
    "\n"
    "نگهداری و حذف\n"
    "اطلاعات شما تا زمانی که اکانت شما وجود دارد نگهداری می\u200cشود. ورود شما تا زمان خروج از اکانت روی دستگاه خودتان می\u200cماند. اگر از طریق پشتیبانی بازی درخواست کنید، اکانت و اطلاعات آن را ظرف سی روز حذف می\u200cکنیم.\u200f\n"
    "\n"
    "تغییرات\n"
    "ممکن است این سیاست را گاهی به روز کنیم. اگر تغییری مهم باشد، پیش از اجرا در بازی به شما اطلاع می\u200cدهیم.\u200f";

const char* const TERMS_AND_CONDITIONS_FA =
    "این قوانین استفاده\u200cی شما از پاکت لاین، بازی آنلاین بیلیارد هشت توپ که تیم پاکت لاین آن را اداره می\u200cکند، را تعیین می\u200cکنند. با ساختن اکانت، بازی به عنوان مهمان یا هر خریدی در بازی، این قوانین را می\u200cپذیرید. اگر آنها را نمی\u200cپذیرید، لطفا از بازی استفاده نکنید.\u200f\n"
    "\n"
    "اکانت شما\n"
    "هر نفر می\u200cتواند یک اکانت داشته باشد. نام کاربری و رمز ورود خود را به کسی ندهید؛ مسئولیت هر آنچه با اکانت شما انجام شود با خود شماست. اکانت مهمان فقط روی یک دستگاه وجود دارد و اگر پیش از ایمن کردن آن با رمز ورود، بازی را حذف کنید یا دستگاه خود را عوض کنید ممکن است از دست برود. اطلاعاتی که در فرم اطلاعات شخصی وارد می\u200cکنید باید درست باشد.\u200f\n"
    "\n"
    "بازی منصفانه\n"
    "هر بازی را خودتان و برای بردن انجام دهید. استفاده از برنامه\u200cهایی که به جای شما نشانه می\u200cگیرند یا ضربه می\u200cزنند، دستکاری بازی یا ارتباط آن، سوء استفاده از خطاهای بازی، تبانی با بازیکنان دیگر و ساختن چند اکانت برای گرفتن جایزه، کاپ یا جایگاه در مسابقات مجاز نیست. در صورت دیدن چنین رفتاری ممکن است بازی را متوقف کنیم، برد\u200cها را پس بگیریم، آمار را صفر کنیم یا اکانت را مسدود کنیم. مدت و دلیل مسدود شدن در بازی نمایش داده می\u200cشود.\u200f\n"
    "\n"
    "رفتار\n"
    "با بازیکنان دیگر محترمانه رفتار کنید. از نام، آواتار یا چت برای توهین، تهدید، فریب، آزار دیگران یا تبلیغ استفاده نکنید. ممکن است چت یا درخواست دوستی بازیکنانی را که از آن سوء استفاده می\u200cکنند محدود کنیم.\u200f\n"
    "\n"
    "آیتم\u200cهای مجازی\n"
    "طلا، انرژی، چوب\u200cها، قطعه\u200cهای چوب، آواتارها، بسته\u200cهای چت و ظرفیت\u200cهای دوستان آیتم\u200cهای مجازی هستند. این آیتم\u200cها بیرون از بازی ارزشی ندارند، به پول تبدیل نمی\u200cشوند و به اکانت دیگری منتقل نمی\u200cشوند. تا زمانی که اکانت شما معتبر است حق استفاده از آنها را در بازی دارید، اما مالک آنها نیستید. شارژ هر چوب با بازی کردن مصرف می\u200cشود و باید در فروشگاه شارژ مجدد شود. قیمت\u200cها، جوایز و قدرت آیتم\u200cها ممکن است برای تعادل بازی تغییر کنند.\u200f\n"
    "\n"
    "خریدها\n"
    "طلا از طریق فروشگاه دستگاه شما خریده می\u200cشود و قوانین پرداخت و بازگشت وجه آن فروشگاه اجرا می\u200cشود. هر خرید پس از افزوده شدن طلا به اکانت شما قطعی است. اگر پرداختی انجام شده اما طلا به اکانت شما نرسیده است، با مشخصات پرداخت از طریق پشتیبانی بازی با ما تماس بگیرید تا مشکل را برطرف کنیم. هر کد تخفیف فقط در زمان و به تعدادی که هنگام ارائه اعلام شده معتبر است.\u200f\n"
    "\n"
    "بازی\u200cها و مسابقات\n"
    "بازی\u200cهای سریع، بازی\u200cهای دوستانه و مسابقات به صورت آنلاین انجام می\u200cشوند و به اتصال اینترنت نیاز دارند. ورود به بازی ممکن است انرژی مصرف کند. اگر اتصال شما قطع شود، بازی برای مدت کوتاهی تلاش می\u200cکند شما را به بازی برگرداند و نتیجه\u200cی بازی ای که ادامه پیدا نکند طبق قوانین اتاق بازی تعیین می\u200cشود. زمان، لیگ\u200cها، شرایط ورود و جوایز مسابقات در بازی اعلام می\u200cشوند و ممکن است پیش از شروع مسابقه تغییر کنند.\u200f\n"
    "\n"
    "در دسترس بودن\n"
    "تلاش می\u200cکنیم بازی همیشه در دسترس باشد، اما ممکن است برای نگهداری، به روز رسانی یا دلایلی خارج از کنترل ما قطع شود. برخی به روز رسانی\u200cها ضروری هستند و نسخه\u200cی قدیمی بازی تا نصب نسخه\u200cی جدید کار نمی\u200cکند. ممکن است بخش\u200cهایی از بازی را تغییر دهیم، اضافه یا حذف کنیم و ممکن است پس از اعلام قبلی بازی را تعطیل کنیم.\u200f\n"
    "\n"
    "مسئولیت\n"
    "بازی همان گونه که هست ارائه می\u200cشود. تا جایی که قانون اجازه می\u200cدهد، مسئولیتی در برابر از دست رفتن پیشرفت، آیتم\u200cها یا زیان\u200cهای غیر مستقیم ناشی از قطعی، خطا یا گم شدن دستگاه شما نداریم. هیچ بخشی از این قوانین حقوقی را که قانون به شما داده و قابل چشم پوشی نیست محدود نمی\u200cکند.\u200f\n"
    "\n"
    "پایان اکانت\n"
    "هر زمان بخواهید می\u200cتوانید بازی را کنار بگذارید و درخواست حذف اکانت خود را بدهید. ممکن است اکانتی را که این قوانین را رعایت نکند معلق یا بسته کنیم. با بسته شدن اکانت، آیتم\u200cهای مجازی آن از بین می\u200cروند.\u200f\n"
    "\n"
    "تغییر این قوانین\n"
    "ممکن است این قوانین را به روز کنیم. تغییرات مهم را پیش از اجرا در بازی اعلام می\u200cکنیم و اگر پس از آن به بازی ادامه دهید، قوانین جدید برای شما اجرا می\u200cشود.\u200f";

} // namespace

// Builds a new record on every call; LanguageManager calls this once and keeps the result, so a
// view does not pay for it each time. The designated initialisers must follow the order in which
// the fields are declared, or the code does not compile. A field that is left out does compile and
// is only default-initialised, so a forgotten text shows up as a missing one at run time and not
// as a build error. The field register_ has its underscore because register is a reserved word in
// C++.
Strings Strings::english() {
    // Spaces and line breaks at the ends are part of a text. "Round " with 3 added gives "Round
    // 3", " is breaking" can follow a player's name directly, and "in progress\n" puts what
    // follows on a new line; trimming them would join the words. Limits such as 4, 12 and 20
    // characters are plain text here, so a changed limit needs an edit in both languages. Some
    // texts serve two error codes: wrongPassword is shown for the login password and for the old
    // password in the password popup, so its wording has to suit both.
    return Strings{
        .warning = "Warning!",
        .errorUnknown = "Something went wrong",
        .forceUpdateTitle = "The new update is available",
        .forceUpdateMsg = "Please update your game",
        .noInternetTitle = "Something went wrong",
        .noInternetMsg = "Please check your internet connection\nor try again later\n\nRetry now?",
        .exitGameTitle = "Quit game?",
        .exitGameMsg = "Are you sure you want to quit?",
        .restartRequired = "Restart required",
        .appWillBeRestarted = "Are you sure you want to restart?",
        .notLeegedInTitle = "Logged out",
        .notLeegedInMsg = "Please login or register",
        .banTitle = "You have been banned",
        .tapToContniue = "Tap to Continue",
        .connectionFailed = "Connection failed",
        .failedToConnectToServer = "Failed to connect to server",
        .disconnected = "Disconnected",
        .disconnectedFromServer = "You were disconnected from the server\nPlease try again later",
        .searchingOpponent = "Selecting opponent...",
        .waitingForOpponentDevice = "Waiting for opponent's device",
        .loadingRejoining = "Rejoining match...",
        .loadingRejoiningOpponent = "Waiting for opponent to rejoin.",
        .loadingRejoinWelcome = "Welcome back!",
        .congrats = "Congratulations!",
        .reward = "Reward:",
        .levelUp = "LEVEL UP",
        .news = "NEWS",
        .days = "d",
        .register_ = "REGISTER",
        .login = "LOGIN",
        .username = "Username",
        .password = "Password",
        .oldPassword = "Old password",
        .confirm = "Confirm password",
        .enter4to12AlphaNumetric = "Please enter between 4 and 12 alpha-numeric characters",
        .enter4to20AlphaNumetric = "Please enter between 4 and 20 alpha-numeric characters",
        .usernameIsRequired = "Username is required",
        .usernameTooShortError = "Username too short. Use 4 characters or more",
        .usernameTooLongRegisterError = "Username too long. Use 12 characters or less",
        .usernameTooLongLoginError = "Username too long. Use 20 characters or less",
        .usernameUnsupportedCharsError = "Invalid username. Please use only Latin letters and digits",
        .usernameAlreadyTakenError = "Username is already taken",
        .usernameDontExist = "Username does not exist",
        .passwordIsRequired = "Password is required",
        .passTooShortError = "Password too short. Use 4 characters or more",
        .passTooLongError = "Password too long. Use 20 characters or less",
        .passUnsupportedCharsError = "Invalid password. Please use only Latin letters and digits",
        .passdontMatchError = "Passwords don't match",
        .wrongPassword = "Wrong password",
        .loginUnsuccessful = "Username and password do not match",
        .duplicateDeviceId = "You have recently used this device to set up another account",
        .secureAccount = "Secure your account",
        .changeAccountInfo = "Change account information",
        .editNickname = "Change your username",
        .freeUsernameChange = "First change is free",
        .security = "SECURITY",
        .personal = "PERSONAL",
        .personalInfo = "Personal information",
        .energyAward = "Won $$ energy for fill in the form",
        .email = "Email",
        .firstName = "First name",
        .lastName = "Last name",
        .phoneNumber = "Phone number",
        .emailUnsupportedCharsError = "Invalid email address",
        .takenEmailError = "This email has already been taken",
        .firstnameTooShortError = "First name required",
        .lastnameTooShortError = "Last name required",
        .phoneNumberUnsupportedCharsError = "Invalid phone number",
        .settings = "Settings",
        .sound = "SOUND",
        .chat = "CHAT",
        .language = "LANGUAGE",
        .cuePowerbar = "CUE POWERBAR",
        .tutorial = "TUTORIAL",
        .privacyPolicy = "PRIVACY POLICY",
        .termsAndConditions = "TERMS AND CONDITIONS",
        .signOut = "SIGN OUT",
        .signOutMsg = "You are about to sign out?",
        .version = "VERSION",
        .vertical = "VERTICAL",
        .horizontal = "HORIZONTAL",
        .ON = "ON",
        .OFF = "OFF",
        .exit = "Exit",
        .rotatePowerbar = "Rotate Power Bar",
        .tapToAim = "TAP TO AIM",
        .qualityHigh = "High Graphics Quality",
        .qualityBreaking = "Reduced Quality while breaking",
        .qualityLow = "Reduced Quality",
        .playerStats = "Player Stats",
        .gameWon = "Games won",
        .winPercentage = "Win percentage",
        .honorsGained = "Honors",
        .friendsClub = "Friends Club",
        .currentCue = "Cue",
        .force = "Force",
        .aim = "Aim",
        .spin = "Spin",
        .time = "Time",
        .XP = "XP",
        .energy = "ENERGY",
        .gold = "GOLD",
        .freeEnergyTimerTitle = "free energy",
        .youErnedEnergyGift = "You've earned a +$$ energy gift",
        .telegramJoinGift = "You've earned a +$$ energy gift",
        .goldPurchaseSuccessful = "You have successfully purchased $$ Gold",
        .cost = "Cost",
        .notEnoughEnergyBuySome = "Click OK to buy some",
        .requiredEnergyError = "Not enough energy",
        .requiredGoldError = "Not enough gold",
        .notRequiredLevel = "You need to be Level $$ to unlock 1 on 1 Plus matches",
        .notRequiredCups = "You need to have at least $$ cups to play 1 on 1 Plus matches",
        .purchaseConfirm = "Are you sure you want make this purchase?",
        .currencyToman = "Toman",
        .code = "code",
        .discount = "discount",
        .enterYourDiscountCode = "Enter your discount code",
        .invalidDiscountCode = "Discount code is invalid",
        .codeHasBeenUsed = "Discount code has already been used",
        .codeNoLongerValid = "Discount code is no longer valid",
        .standard = "STANDARD",
        .premium = "PREMIUM",
        .rechargeCosts = "Recharge cost",
        .seconds = "seconds",
        .level = "Level ",
        .shards = "Shard ",
        .shardsCapitals = " SHARD!",
        .expiredCue = "Your cue has expired and needs recharging",
        .unlimitedEnergyTrial = "You have unlimited energy\nduring the 15 days trial",
        .chargeNotZero = "Only depleted cues can be recharged",
        .chargeIsZero = "You must recharge this cue first",
        .friendList = "Friends",
        .friendRequests = "Friend requests",
        .searchFriend = "Search friends",
        .enterFourAlphaNumeric = "Please enter at least 4 alpha-numeric characters",
        .enterAtLeastFourCharacters = "Please enter at least 4 characters",
        .enterAlphaNumeric = "Please use only alpha-numeric characters",
        .yourTextHere = "Your text here",
        .isOnline = "online:",
        .isOffline = "offline:",
        .chatNotSent = "Not sent: no connection to the chat",
        .foldPackage = "FRIENDS LIMIT",
        .noFreeFrSlots = "You have reached the maximum number of friends.\nUpgrade in friends club shop",
        .userDeclinedThreeTimes = "You can not add this user anymore",
        .doesNotHaveRequestFromThisUser = "Friend request was canceled",
        .friendlyGame = "Friendly match",
        .challengeRequest = "This user would like to play with you\nClick OK to confirm",
        .challengeAccepted = "This user accepted your request\nClick OK to start game",
        .waitingForOpponentResponce = "Waiting for opponent response",
        .challengeWasCanceled = "Friendly match declined",
        .challengeOppGoesOffline = "This user is offline",
        .leaderboardInfo = "You will be placed in the leaderboard based on the amount of the cups you own\nThe leaderboard is updated twice a day",
        .tournamentLegendsExpl = "Places 1 to 256: the Legends band, named after the first league of the daily tournament",
        .tournamentChampionsExpl = "Places 257 to 512: the Champions band, named after the second league of the daily tournament",
        .tournamentProfessionalsExpl = "Places 513 to 768: the Professionals band, named after the third league of the daily tournament",
        .tournamentStartsIn = "Tournament\nstarts in",
        .tournamentOver = "Tournament\nover",
        .round = "Round ",
        .finalTxt = "FINAL",
        .isAboutToStart = "is about to start\n",
        .inProgress = "in progress\n",
        .matchesLeft = " matches left",
        .breakTime = "• BREAK TIME ",
        .xpBonus = " XP Bonus",
        .waiting = "Waiting...",
        .offline = "OFFLINE",
        .pleaseStayOnScreen = "Please wait on this screen.",
        .toParticipateMustStay = "To participate the tournament you must stay on the screen.",
        .areYouSureLeave = "Are you sure you want to leave?",
        .surrenderTitle = "Surrender",
        .surrenderMsg = "Are you sure you want to surrender?",
        .qualityAlert = "We are having performance issues with your device.\nWould you like to reduce the quality of the graphics during breaking?\n(You can always change this from the in-game menu)",
        .selectPocket = "Choose the target hole by touching it for your cue to appear",
        .isBreaking = " is breaking",
        .hasCueBallInHand = " has the cue ball in hand",
        .youAreSolids = "You are Solids!",
        .youAreStripes = "You are Stripes!",
        .pocketedCueBall = " fouled: Pocketed the cue ball",
        .iBcueballDidntStrikeAnother = " illegal break: the cue ball did not strike another ball",
        .iBatLeast3BallsHitRailing = " illegal break: at least 3 balls must hit the railing",
        .cueballDidntStrikeAnother = " fouled: The cue ball did not strike another ball",
        .failedToHitNot8Ball = " fouled: Failed to hit either a solid or a striped ball",
        .failedToHit8Ball = " fouled: Failed to hit the 8-ball",
        .failedToHitSolidBall = " fouled: Failed to hit a solid ball",
        .failedToHitStripedBall = " fouled: Failed to hit a striped ball",
        .noObjectBallsHitRailing = " fouled: No object balls hit the railing",
        .pocketed8ballPrematurely = "Pocketed 8 ball prematurely",
        .runOutOfTime = " ran out of time",
        .wrongPocket = "Failed to pocket ball in selected pocket",
        .tutorialWelcome = "Welcome! Before we start,\nlet's teach you some of the game basics",
        .aimTutorialInfo = "AIM: Drag your finger to move the cue and aim",
        .powerbarTutorialInfo = "Drag and release the power bar to make a shot",
        .youAreReadyForGame = "You are ready for your first game",
        .loadingHints = {
            "Please fill in your personal information to protect your account",
            "Earn more cups to qualify for the grand tournament",
            "The time bonus of your cue can help you concentrate better",
            "You can own this account by registering your e-mail",
            "Start the game and get your free energy bonus"},
        .privacyPolicyText = PRIVACY_POLICY_EN,
        .termsAndConditionsText = TERMS_AND_CONDITIONS_EN,
        // Gold shop
        .storePageOpen = "Finish the purchase on the store's page",
    };
}

// Fills the same fields in the same order as english(), including five loading hints whose
// subjects match one for one, so an index means the same hint in both languages. The energy award
// and the two energy gifts give their amounts in words, five, five and ten, where the English has
// "$$"; fill returns these unchanged, so a new amount has to be written into the text. The
// leaderboard text also names the update hours, midnight and noon, where the English says only
// twice a day, so a new schedule has to be written here too.
Strings Strings::farsi() {
    // The texts are laid out with a left-to-right base direction, which explains the unusual order
    // inside some of them. A "!" or "..." stored first shows at the left, where a Farsi sentence
    // ends. In the gold purchase, level and cups texts the part stored last is read first: the
    // words after "$$" show on the right and those before it on the left. U+200E before the marker
    // and U+200F after it keep the two halves as separate runs; without U+200E the digits would
    // join the Farsi around them and the halves would be read in the stored order.
    return Strings{
        .warning = "اخطار",
        .errorUnknown = "خطایی رخ داده است",
        .forceUpdateTitle = "آپدیت جدید در دسترس می باشد",
        .forceUpdateMsg = "لطفا بازی خود را به روز کنید",
        .noInternetTitle = "خطایی رخ داده است",
        .noInternetMsg = "لطفا اتصال اینترنت خود را بررسی کنید\nیا مجددا تلاش کنید\n\nتلاش مجدد؟",
        .exitGameTitle = "خروج از بازی ؟",
        .exitGameMsg = "آیا برای خروج از بازی مطمئن هستید ؟",
        .restartRequired = "درخواست راه اندازی مجدد",
        .appWillBeRestarted = "ایا برای راه اندازی مجدد مطمئن هستید؟",
        .notLeegedInTitle = "خروج از اکانت",
        .notLeegedInMsg = "لطفا ورود یا ثبت نام کنید",
        .banTitle = "اکانت شما مسدود شده است",
        .tapToContniue = "برای ادامه اینجارا لمس کنید",
        .connectionFailed = "اتصال انجام نشد",
        .failedToConnectToServer = "اتصال به سرور برقرار نشد",
        .disconnected = "قطعی اتصال",
        .disconnectedFromServer = "ارتباط شما با سرور قطع شد\nلطفا مجددا تلاش فرمایید",
        .searchingOpponent = "...انتخاب حریف",
        .waitingForOpponentDevice = "در انتظار بارگذاری دستگاه حریف",
        .loadingRejoining = "اتصال مجدد به بازی",
        .loadingRejoiningOpponent = "در انتظار اتصال مجدد حریف.",
        .loadingRejoinWelcome = "خوش آمدید",
        .congrats = "!تبریک",
        .reward = "جايزه",
        .levelUp = "افزایش سطح",
        .news = "اخبار",
        .days = "ر",
        .register_ = "ثبت نام",
        .login = "ورود",
        .username = "نام کاربری",
        .password = "رمز ورود",
        .oldPassword = "پسورد قدیمی",
        .confirm = "تایید رمز ورود",
        .enter4to12AlphaNumetric = "لطفا بین چهار تا دوازده کاراکتر عدد یا حروف وارد نمایید",
        .enter4to20AlphaNumetric = "لطفا بین چهار تا بیست عدد و یا حروف وارد نمایید",
        .usernameIsRequired = "نام کاربری ضروری است",
        .usernameTooShortError = "نام کاربری کوتاه است. می بایست از 4 کاراکتر یا بیشتر استفاده کنید",
        .usernameTooLongRegisterError = "نام کاربری بلند است. حداکثر کاراکتر12 عدد می باشد",
        .usernameTooLongLoginError = "نام کاربری بلند است. حداکثر کاراکتر20 عدد می باشد",
        .usernameUnsupportedCharsError = "نام کاربری مجاز نیست. لطفا فقط از حروف و اعداد لاتین استفاده کنید",
        .usernameAlreadyTakenError = "نام کاربری مورد نظر قبلا استفاده شده",
        .usernameDontExist = "نام کاربری وجود ندارد",
        .passwordIsRequired = "رمز ورود ضروری است",
        .passTooShortError = "رمز ورود کوتاه است. می بایست از 4 کاراکتر یا بیشتر استفاده کنید",
        .passTooLongError = "رمز ورود بلند است. حداکثر کاراکتر20 عدد می باشد",
        .passUnsupportedCharsError = "رمز ورود مجاز نیست. لطفا فقط از حروف و اعداد لاتین استفاده کنید",
        .passdontMatchError = "رمز های ورود همانند نیستند",
        .wrongPassword = "رمز ورود اشتباه است",
        .loginUnsuccessful = "نام کاربری و یا رمز ورود اشتباه است",
        .duplicateDeviceId = "شما اخیرا در این دستگاه اکانت دیگری ثبت کرده اید",
        .secureAccount = "اکانت خود را ایمن کنید",
        .changeAccountInfo = "اطلاعات اکانت خود را تغییر دهید",
        .editNickname = "نام کاربری خود را تغییر دهید",
        .freeUsernameChange = "اولین تغییر نام کاربری رایگان است",
        .security = "امنیت",
        .personal = "شخصی",
        .personalInfo = "اطلاعات شخصی",
        .energyAward = "با پرکردن اطلاعات درون فرم پنج انرژی برنده شوید",
        .email = "ایمیل",
        .firstName = "نام",
        .lastName = "نام خانوادگی",
        .phoneNumber = "شماره موبایل",
        .emailUnsupportedCharsError = "آدرس ایمیل نامعتبر است",
        .takenEmailError = "این ایمیل قبلا ثبت شده است",
        .firstnameTooShortError = "نام مورد نیاز است",
        .lastnameTooShortError = "نام خانوادگی مورد نیاز است",
        .phoneNumberUnsupportedCharsError = "شماره موبایل نامعتبر است",
        .settings = "تنظیمات",
        .sound = "صدا",
        .chat = "چت",
        .language = "زبان",
        .cuePowerbar = "نوار قدرت چوب",
        .tutorial = "آموزش",
        .privacyPolicy = "حفظ حریم خصوصی",
        .termsAndConditions = "قوانین استفاده",
        .signOut = "خارج شدن",
        .signOutMsg = "آیا برای خارج شدن مطمئن هستید؟",
        .version = "نسخه",
        .vertical = "عمودی",
        .horizontal = "افقی",
        .ON = "روشن",
        .OFF = "خاموش",
        .exit = "خروج",
        .rotatePowerbar = "چرخاندن نوار قدرت",
        .tapToAim = "چرخش هدف",
        .qualityHigh = "بالاترین سطح گرافیک",
        .qualityBreaking = "کاهش گرافیک هنگام پخش توپها",
        .qualityLow = "کاهش گرافیک",
        .playerStats = "وضعیت کاربر",
        .gameWon = "بازی های برده",
        .winPercentage = "درصد برد ها",
        .honorsGained = "افتخارات",
        .friendsClub = "کلوپ دوستان",
        .currentCue = "چوب",
        .force = "قدرت",
        .aim = "نشانه",
        .spin = "چرخش",
        .time = "زمان",
        .XP = "تجربه",
        .energy = "انرژی",
        .gold = "طلا",
        .freeEnergyTimerTitle = "انرژی رایگان",
        .youErnedEnergyGift = "شما پنج انرژی رایگان دریافت کردید",
        .telegramJoinGift = "شما ده انرژي هديه به دست آورديد",
        .goldPurchaseSuccessful = "طلا\u200e $$ \u200fدریافت شما با موفقیت انجام شد",
        .cost = "هزینه",
        .notEnoughEnergyBuySome = "برای خرید  باشه را کلیک کنید",
        .requiredEnergyError = "انرژی کافی نیست",
        .requiredGoldError = "طلا کافی نیست",
        .notRequiredLevel = "برسید\u200e $$ \u200fبرای ورود به بازی یک به یک پلاس میبایست به سطح",
        .notRequiredCups = "کاپ برای بازی در بخش یک به یک پلاس نیاز دارید\u200e $$ \u200fشما حداقل به",
        .purchaseConfirm = "آیا برای دریافت مطمئن هستید؟",
        .currencyToman = "تومان",
        .code = "کد",
        .discount = "تخفیف",
        .enterYourDiscountCode = "کد تخفیف را وارد کنید",
        .invalidDiscountCode = "کد تخفیف نامعتبر است",
        .codeHasBeenUsed = "این کد تخفیف قبلا استفاده شده است",
        .codeNoLongerValid = "زمان استفاده از کد تخفیف به پایان رسیده است",
        .standard = "استاندارد",
        .premium = "ویژه",
        .rechargeCosts = "هزینه شارژمجدد",
        .seconds = "ثانیه",
        .level = "سطح ",
        .shards = "قطعه ",
        .shardsCapitals = "قطعه",
        .expiredCue = "چوب شما به انقضا رسیده و نیاز به شارژ مجدد دارد",
        .unlimitedEnergyTrial = "شما انرژی نامحدود هدیه دارید\nبه مدت 15 روز",
        .chargeNotZero = "فقط با به اتمام رسیدن شارژ چوب قابل شارژ مجدد است",
        .chargeIsZero = "شما می بایست اول چوب را شارژ مجدد کنید",
        .friendList = "دوستان",
        .friendRequests = "درخواست های دوستی",
        .searchFriend = "جستجوی دوستان",
        .enterFourAlphaNumeric = "لطفا حداقل چهار حروف یا اعداد وارد نمایید",
        .enterAtLeastFourCharacters = "لطفا حداقل چهار عدد یا حروف وارد نمایید",
        .enterAlphaNumeric = "لطفا فقط از اعداد و یا حروف استفاده نمایید",
        .yourTextHere = "متن خود را اینجا بنویسید",
        .isOnline = "آنلاین",
        .isOffline = "آفلاین",
        .chatNotSent = "ارسال نشد: اتصال به گفتگو برقرار نیست",
        .foldPackage = "محدودیت دوستان",
        .noFreeFrSlots = "ظرفیت کلوپ دوستان شما پر شده است. ظرفیت کلوپ خود را از طریق فروشگاه افزایش دهید",
        .userDeclinedThreeTimes = "شما دیگر نمیتوانید برای این کاربر درخواست دوستی ارسال کنید",
        .doesNotHaveRequestFromThisUser = "درخواست دوستی رد شد",
        .friendlyGame = "بازی دوستانه",
        .challengeRequest = " این کاربر میخواهد با شما بازی کند\nجهت تایید روی باشه کلیک کنید",
        .challengeAccepted = "این کاربر درخواست شما را پذیرفت\nجهت شروع بازی بر روی باشه کلیک کنید",
        .waitingForOpponentResponce = "در انتظار پاسخ حریف",
        .challengeWasCanceled = "درخواست بازی دوستانه رد شد",
        .challengeOppGoesOffline = "کاربر آفلاین شد",
        .leaderboardInfo = "اکانت شما در جدول رده بندی بر اساس کاپ هایی که به دست آورده اید رتبه خواهد گرفت\nجدول رده بندی دو بار در شبانه روز و در ساعت های دوازده شب و دوازده ظهر به روز خواهد شد",
        .tournamentLegendsExpl = "رتبه های 1 تا 256 جدول در رده افسانه ها هستند، هم نام لیگ اول مسابقات روزانه",
        .tournamentChampionsExpl = "رتبه های 257 تا 512 جدول در رده قهرمانان هستند، هم نام لیگ دوم مسابقات روزانه",
        .tournamentProfessionalsExpl = "رتبه های 513 تا 768 جدول در رده حرفه ای ها هستند، هم نام لیگ سوم مسابقات روزانه",
        .tournamentStartsIn = "شروع خواهد شد در\nمسابقه",
        .tournamentOver = "به پایان رسیده است\nمسابقه",
        .round = "مرحله ",
        .finalTxt = "فینال",
        .isAboutToStart = "زمان مانده تا شروع\n",
        .inProgress = "درحال پردازش\n",
        .matchesLeft = " بازی های باقی مانده",
        .breakTime = " زمان استراحت ",
        .xpBonus = " تجربه",
        .waiting = "...منتظر بمانید",
        .offline = "آفلاین",
        .pleaseStayOnScreen = "لطفا در این صفحه باقی بمانید",
        .toParticipateMustStay = "برای شرکت در مسابقات باید بر روی صفحه ی مسابقات باقی بمانید",
        .areYouSureLeave = "آیا از ترک کردن این صفحه مطمئن هستید ؟",
        .surrenderTitle = "کناره گیری",
        .surrenderMsg = "برای کناره گیری مطمئن هستید ؟",
        .qualityAlert = "مشکل کندی حرکت توپ ها در دستگاه شما تشخیص داده شد\nآیا میخواهید گرافیک بازی را در هنگام پخش توپ ها پایین بیاورید؟",
        .selectPocket = "یکی از سوراخ ها را برای انداختن توپ مشکی در آن لمس کنید تا چوب شما ظاهر شود",
        .isBreaking = " در حال پخش توپ ها ",
        .hasCueBallInHand = " توپ سفید را در دست دارد ",
        .youAreSolids = "!توپ شما یک رنگ است",
        .youAreStripes = "!توپ شما دو رنگ است",
        .pocketedCueBall = " خطا  توپ سفید وارد سوراخ شد ",
        .iBcueballDidntStrikeAnother = " خطای قانونی : توپ سفید به توپی برخورد نکرد ",
        .iBatLeast3BallsHitRailing = " خطای قانونی : حداقل سه توپ باید به باند برخورد کند ",
        .cueballDidntStrikeAnother = " خطا توپ سفید به توپ دیگری برخورد نکرد ",
        .failedToHitNot8Ball = " خطا در زدن توپ یک رنگ و یا دو رنگ ",
        .failedToHit8Ball = " خطا در زدن توپ هشت ",
        .failedToHitSolidBall = " خطا در زدن توپ یک رنگ ",
        .failedToHitStripedBall = " خطا در زدن توپ دو رنگ ",
        .noObjectBallsHitRailing = " خطا هیچ توپی به بانده برخورد نکرد ",
        .pocketed8ballPrematurely = "توپ هشت پیش از موعد مقرر وارد سوراخ شده است",
        .runOutOfTime = " اتمام زمان ",
        .wrongPocket = "توپ هشت در سوراخ تعیین شده انداخته نشده است",
        .tutorialWelcome = "خوش آمدید! قبل از شروع ، برخی از اصول ابتدایی بازی را یاد بگیرید",
        .aimTutorialInfo = "نشانه: برای تکان دادن چوب و نشانه انگشت خود را بر روی صفحه بکشید",
        .powerbarTutorialInfo = "برای ضربه زدن ، نوار قدرت را بکشید",
        .youAreReadyForGame = "شما برای انجام اولین بازی آماده هستید",
        .loadingHints = {
            "با پر کردن اطلاعات خود اکانت خود را ایمن کنید",
            "کاپ های خود را تا قبل از مسابقات جایزه بزرگ افزایش دهید",
            "زمان اضافه ی چوب ها کمک به سزایی در تمرکز شما خواهد داشت",
            "ایمیلی که ثبت میکنید به عنوان مالک اکانت شناخته می شود",
            "برای دریافت انرژی های رایگان باید وارد اکانت خود شوید"},
        .privacyPolicyText = PRIVACY_POLICY_FA,
        .termsAndConditionsText = TERMS_AND_CONDITIONS_FA,
        // Gold shop
        .storePageOpen = "خرید را در صفحهٔ فروشگاه کامل کنید",
    };
}

// Puts a number into a text: "You've earned a +$$ energy gift" with 5 gives "You've earned a +5
// energy gift". Only the first marker is replaced, so a text can carry one number; a second "$$"
// would stay visible. The number is written in plain Latin digits without grouping, in Farsi too:
// 12500 gives "12500", and a negative number keeps its minus sign.
std::string Strings::fill(const std::string& text, long long number) {
    // Finds the leftmost pair; a single "$" does not match, and in "$$$" the first two characters
    // are taken.
    const auto at = text.find("$$");
    // A text without a marker is valid input, as the Farsi energy gifts show, and comes back
    // unchanged. The test is also needed because replace throws std::out_of_range when it is given
    // npos as the position.
    if (at == std::string::npos) {
        return text;
    }
    // Works on a copy, because text may be a field of the record that LanguageManager shares
    // between views. With the marker still in the record, the next call can fill in a different
    // number.
    std::string filled = text;
    // The 2 is the length of the marker "$$" and must change with it. The digits may be shorter or
    // longer than that; replace moves the rest of the text along.
    filled.replace(at, 2, std::to_string(number));
    return filled;
}

// Lists the texts by name. The second half of a pair is a pointer to a member and not a text, so
// it has to be applied to a record: for "cost", english().*member gives "Cost", and the same pair
// applied to farsi() gives the Farsi word. The list therefore does not depend on the current
// language. It is a plain vector in the order of the factories, so finding a key means scanning
// it, and nothing here rejects a key entered twice.
const std::vector<std::pair<std::string_view, Strings::TextMember>>& Strings::textKeys() {
    // Built on the first call and shared by later ones; C++ makes this first initialisation happen
    // once even when threads race for it. A key is the field's name to the letter, as in
    // "tapToContniue", except "register", which stands for register_. The compiler checks neither
    // that a key and its pointer belong together nor that a new field has a row, so both need care
    // when a text is added. The loading hints and the two legal texts have no row, so a walk over
    // this table does not reach them.
    static const std::vector<std::pair<std::string_view, TextMember>> keys{
        {"warning", &Strings::warning},
        {"errorUnknown", &Strings::errorUnknown},
        {"forceUpdateTitle", &Strings::forceUpdateTitle},
        {"forceUpdateMsg", &Strings::forceUpdateMsg},
        {"noInternetTitle", &Strings::noInternetTitle},
        {"noInternetMsg", &Strings::noInternetMsg},
        {"exitGameTitle", &Strings::exitGameTitle},
        {"exitGameMsg", &Strings::exitGameMsg},
        {"restartRequired", &Strings::restartRequired},
        {"appWillBeRestarted", &Strings::appWillBeRestarted},
        {"notLeegedInTitle", &Strings::notLeegedInTitle},
        {"notLeegedInMsg", &Strings::notLeegedInMsg},
        {"banTitle", &Strings::banTitle},
        {"tapToContniue", &Strings::tapToContniue},
        {"connectionFailed", &Strings::connectionFailed},
        {"failedToConnectToServer", &Strings::failedToConnectToServer},
        {"disconnected", &Strings::disconnected},
        {"disconnectedFromServer", &Strings::disconnectedFromServer},
        {"searchingOpponent", &Strings::searchingOpponent},
        {"waitingForOpponentDevice", &Strings::waitingForOpponentDevice},
        {"loadingRejoining", &Strings::loadingRejoining},
        {"loadingRejoiningOpponent", &Strings::loadingRejoiningOpponent},
        {"loadingRejoinWelcome", &Strings::loadingRejoinWelcome},
        {"congrats", &Strings::congrats},
        {"reward", &Strings::reward},
        {"levelUp", &Strings::levelUp},
        {"news", &Strings::news},
        {"days", &Strings::days},
        {"register", &Strings::register_},
        {"login", &Strings::login},
        {"username", &Strings::username},
        {"password", &Strings::password},
        {"oldPassword", &Strings::oldPassword},
        {"confirm", &Strings::confirm},
        {"enter4to12AlphaNumetric", &Strings::enter4to12AlphaNumetric},
        {"enter4to20AlphaNumetric", &Strings::enter4to20AlphaNumetric},
        {"usernameIsRequired", &Strings::usernameIsRequired},
        {"usernameTooShortError", &Strings::usernameTooShortError},
        {"usernameTooLongRegisterError", &Strings::usernameTooLongRegisterError},
        {"usernameTooLongLoginError", &Strings::usernameTooLongLoginError},
        {"usernameUnsupportedCharsError", &Strings::usernameUnsupportedCharsError},
        {"usernameAlreadyTakenError", &Strings::usernameAlreadyTakenError},
        {"usernameDontExist", &Strings::usernameDontExist},
        {"passwordIsRequired", &Strings::passwordIsRequired},
        {"passTooShortError", &Strings::passTooShortError},
        {"passTooLongError", &Strings::passTooLongError},
        {"passUnsupportedCharsError", &Strings::passUnsupportedCharsError},
        {"passdontMatchError", &Strings::passdontMatchError},
        {"wrongPassword", &Strings::wrongPassword},
        {"loginUnsuccessful", &Strings::loginUnsuccessful},
        {"duplicateDeviceId", &Strings::duplicateDeviceId},
        {"secureAccount", &Strings::secureAccount},
        {"changeAccountInfo", &Strings::changeAccountInfo},
        {"editNickname", &Strings::editNickname},
        {"freeUsernameChange", &Strings::freeUsernameChange},
        {"security", &Strings::security},
        {"personal", &Strings::personal},
        {"personalInfo", &Strings::personalInfo},
        {"energyAward", &Strings::energyAward},
        {"email", &Strings::email},
        {"firstName", &Strings::firstName},
        {"lastName", &Strings::lastName},
        {"phoneNumber", &Strings::phoneNumber},
        {"emailUnsupportedCharsError", &Strings::emailUnsupportedCharsError},
        {"takenEmailError", &Strings::takenEmailError},
        {"firstnameTooShortError", &Strings::firstnameTooShortError},
        {"lastnameTooShortError", &Strings::lastnameTooShortError},
        {"phoneNumberUnsupportedCharsError", &Strings::phoneNumberUnsupportedCharsError},
        {"settings", &Strings::settings},
        {"sound", &Strings::sound},
        {"chat", &Strings::chat},
        {"language", &Strings::language},
        {"cuePowerbar", &Strings::cuePowerbar},
        {"tutorial", &Strings::tutorial},
        {"privacyPolicy", &Strings::privacyPolicy},
        {"termsAndConditions", &Strings::termsAndConditions},
        {"signOut", &Strings::signOut},
        {"signOutMsg", &Strings::signOutMsg},
        {"version", &Strings::version},
        {"vertical", &Strings::vertical},
        {"horizontal", &Strings::horizontal},
        {"ON", &Strings::ON},
        {"OFF", &Strings::OFF},
        {"exit", &Strings::exit},
        {"rotatePowerbar", &Strings::rotatePowerbar},
        {"tapToAim", &Strings::tapToAim},
        {"qualityHigh", &Strings::qualityHigh},
        {"qualityBreaking", &Strings::qualityBreaking},
        {"qualityLow", &Strings::qualityLow},
        {"playerStats", &Strings::playerStats},
        {"gameWon", &Strings::gameWon},
        {"winPercentage", &Strings::winPercentage},
        {"honorsGained", &Strings::honorsGained},
        {"friendsClub", &Strings::friendsClub},
        {"currentCue", &Strings::currentCue},
        {"force", &Strings::force},
        {"aim", &Strings::aim},
        {"spin", &Strings::spin},
        {"time", &Strings::time},
        {"XP", &Strings::XP},
        {"energy", &Strings::energy},
        {"gold", &Strings::gold},
        {"freeEnergyTimerTitle", &Strings::freeEnergyTimerTitle},
        {"youErnedEnergyGift", &Strings::youErnedEnergyGift},
        {"telegramJoinGift", &Strings::telegramJoinGift},
        {"goldPurchaseSuccessful", &Strings::goldPurchaseSuccessful},
        {"cost", &Strings::cost},
        {"notEnoughEnergyBuySome", &Strings::notEnoughEnergyBuySome},
        {"requiredEnergyError", &Strings::requiredEnergyError},
        {"requiredGoldError", &Strings::requiredGoldError},
        {"notRequiredLevel", &Strings::notRequiredLevel},
        {"notRequiredCups", &Strings::notRequiredCups},
        {"purchaseConfirm", &Strings::purchaseConfirm},
        {"currencyToman", &Strings::currencyToman},
        {"code", &Strings::code},
        {"discount", &Strings::discount},
        {"enterYourDiscountCode", &Strings::enterYourDiscountCode},
        {"invalidDiscountCode", &Strings::invalidDiscountCode},
        {"codeHasBeenUsed", &Strings::codeHasBeenUsed},
        {"codeNoLongerValid", &Strings::codeNoLongerValid},
        {"standard", &Strings::standard},
        {"premium", &Strings::premium},
        {"rechargeCosts", &Strings::rechargeCosts},
        {"seconds", &Strings::seconds},
        {"level", &Strings::level},
        {"shards", &Strings::shards},
        {"shardsCapitals", &Strings::shardsCapitals},
        {"expiredCue", &Strings::expiredCue},
        {"unlimitedEnergyTrial", &Strings::unlimitedEnergyTrial},
        {"chargeNotZero", &Strings::chargeNotZero},
        {"chargeIsZero", &Strings::chargeIsZero},
        {"friendList", &Strings::friendList},
        {"friendRequests", &Strings::friendRequests},
        {"searchFriend", &Strings::searchFriend},
        {"enterFourAlphaNumeric", &Strings::enterFourAlphaNumeric},
        {"enterAtLeastFourCharacters", &Strings::enterAtLeastFourCharacters},
        {"enterAlphaNumeric", &Strings::enterAlphaNumeric},
        {"yourTextHere", &Strings::yourTextHere},
        {"isOnline", &Strings::isOnline},
        {"isOffline", &Strings::isOffline},
        {"chatNotSent", &Strings::chatNotSent},
        {"foldPackage", &Strings::foldPackage},
        {"noFreeFrSlots", &Strings::noFreeFrSlots},
        {"userDeclinedThreeTimes", &Strings::userDeclinedThreeTimes},
        {"doesNotHaveRequestFromThisUser", &Strings::doesNotHaveRequestFromThisUser},
        {"friendlyGame", &Strings::friendlyGame},
        {"challengeRequest", &Strings::challengeRequest},
        {"challengeAccepted", &Strings::challengeAccepted},
        {"waitingForOpponentResponce", &Strings::waitingForOpponentResponce},
        {"challengeWasCanceled", &Strings::challengeWasCanceled},
        {"challengeOppGoesOffline", &Strings::challengeOppGoesOffline},
        {"leaderboardInfo", &Strings::leaderboardInfo},
        {"tournamentLegendsExpl", &Strings::tournamentLegendsExpl},
        {"tournamentChampionsExpl", &Strings::tournamentChampionsExpl},
        {"tournamentProfessionalsExpl", &Strings::tournamentProfessionalsExpl},
        {"tournamentStartsIn", &Strings::tournamentStartsIn},
        {"tournamentOver", &Strings::tournamentOver},
        {"round", &Strings::round},
        {"finalTxt", &Strings::finalTxt},
        {"isAboutToStart", &Strings::isAboutToStart},
        {"inProgress", &Strings::inProgress},
        {"matchesLeft", &Strings::matchesLeft},
        {"breakTime", &Strings::breakTime},
        {"xpBonus", &Strings::xpBonus},
        {"waiting", &Strings::waiting},
        {"offline", &Strings::offline},
        {"pleaseStayOnScreen", &Strings::pleaseStayOnScreen},
        {"toParticipateMustStay", &Strings::toParticipateMustStay},
        {"areYouSureLeave", &Strings::areYouSureLeave},
        {"surrenderTitle", &Strings::surrenderTitle},
        {"surrenderMsg", &Strings::surrenderMsg},
        {"qualityAlert", &Strings::qualityAlert},
        {"selectPocket", &Strings::selectPocket},
        {"isBreaking", &Strings::isBreaking},
        {"hasCueBallInHand", &Strings::hasCueBallInHand},
        {"youAreSolids", &Strings::youAreSolids},
        {"youAreStripes", &Strings::youAreStripes},
        {"pocketedCueBall", &Strings::pocketedCueBall},
        {"iBcueballDidntStrikeAnother", &Strings::iBcueballDidntStrikeAnother},
        {"iBatLeast3BallsHitRailing", &Strings::iBatLeast3BallsHitRailing},
        {"cueballDidntStrikeAnother", &Strings::cueballDidntStrikeAnother},
        {"failedToHitNot8Ball", &Strings::failedToHitNot8Ball},
        {"failedToHit8Ball", &Strings::failedToHit8Ball},
        {"failedToHitSolidBall", &Strings::failedToHitSolidBall},
        {"failedToHitStripedBall", &Strings::failedToHitStripedBall},
        {"noObjectBallsHitRailing", &Strings::noObjectBallsHitRailing},
        {"pocketed8ballPrematurely", &Strings::pocketed8ballPrematurely},
        {"runOutOfTime", &Strings::runOutOfTime},
        {"wrongPocket", &Strings::wrongPocket},
        {"tutorialWelcome", &Strings::tutorialWelcome},
        {"aimTutorialInfo", &Strings::aimTutorialInfo},
        {"powerbarTutorialInfo", &Strings::powerbarTutorialInfo},
        {"youAreReadyForGame", &Strings::youAreReadyForGame},
        // Gold shop
        {"storePageOpen", &Strings::storePageOpen},
    };
    // The vector lives until the program ends and its keys view string literals, so callers may
    // keep the reference or a single key.
    return keys;
}
