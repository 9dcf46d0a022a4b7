#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The fixed interface texts of one language, one field per key. Both records are built once
// (see LanguageManager) and only read afterwards.
//
// Every text, Farsi included, is laid out with a left-to-right base direction, so the Farsi
// texts are stored for that layout: punctuation that a Farsi reader expects at the end of a
// line stands at the start of the stored text, and a number placeholder in Farsi is wrapped
// as "\u200e $$ \u200f" (left-to-right mark, space, "$$", space, right-to-left mark).
// A text that begins or ends with a space or a line break is joined by its caller with a
// name, a number or a time; the space belongs to the text.
struct Strings {
    static Strings english();
    static Strings farsi();

    // `text` with its first "$$" replaced by `number` in decimal; unchanged when it has none.
    static std::string fill(const std::string& text, long long number);

    using TextMember = const std::string Strings::*;
    // Every key that holds a single text, by its name, in table order.
    static const std::vector<std::pair<std::string_view, TextMember>>& textKeys();

    // Common popups, connection and loading screens, notices
    const std::string warning;
    const std::string errorUnknown;
    const std::string forceUpdateTitle;
    const std::string forceUpdateMsg;
    const std::string noInternetTitle;
    const std::string noInternetMsg;
    const std::string exitGameTitle;
    const std::string exitGameMsg;
    const std::string restartRequired;
    const std::string appWillBeRestarted;
    const std::string notLeegedInTitle;
    const std::string notLeegedInMsg;
    const std::string banTitle;
    const std::string tapToContniue;
    const std::string connectionFailed;
    const std::string failedToConnectToServer;
    const std::string disconnected;
    const std::string disconnectedFromServer;
    const std::string searchingOpponent;
    const std::string waitingForOpponentDevice;
    const std::string loadingRejoining;
    const std::string loadingRejoiningOpponent;
    const std::string loadingRejoinWelcome;
    const std::string congrats;
    const std::string reward;
    const std::string levelUp;
    const std::string news;
    const std::string days;

    // Sign-up, log-in, password and personal-information forms
    // "register" is a reserved word of the language; the key keeps its name in textKeys().
    const std::string register_;
    const std::string login;
    const std::string username;
    const std::string password;
    const std::string oldPassword;
    const std::string confirm;
    const std::string enter4to12AlphaNumetric;
    const std::string enter4to20AlphaNumetric;
    const std::string usernameIsRequired;
    const std::string usernameTooShortError;
    const std::string usernameTooLongRegisterError;
    const std::string usernameTooLongLoginError;
    const std::string usernameUnsupportedCharsError;
    const std::string usernameAlreadyTakenError;
    const std::string usernameDontExist;
    const std::string passwordIsRequired;
    const std::string passTooShortError;
    const std::string passTooLongError;
    const std::string passUnsupportedCharsError;
    const std::string passdontMatchError;
    const std::string wrongPassword;
    const std::string loginUnsuccessful;
    const std::string duplicateDeviceId;
    const std::string secureAccount;
    const std::string changeAccountInfo;
    const std::string editNickname;
    const std::string freeUsernameChange;
    const std::string security;
    const std::string personal;
    const std::string personalInfo;
    const std::string energyAward;
    const std::string email;
    const std::string firstName;
    const std::string lastName;
    const std::string phoneNumber;
    const std::string emailUnsupportedCharsError;
    const std::string takenEmailError;
    const std::string firstnameTooShortError;
    const std::string lastnameTooShortError;
    const std::string phoneNumberUnsupportedCharsError;

    // Settings popup and in-match menu
    const std::string settings;
    const std::string sound;
    const std::string chat;
    const std::string language;
    const std::string cuePowerbar;
    const std::string tutorial;
    const std::string privacyPolicy;
    const std::string termsAndConditions;
    const std::string signOut;
    const std::string signOutMsg;
    const std::string version;
    const std::string vertical;
    const std::string horizontal;
    const std::string ON;
    const std::string OFF;
    const std::string exit;
    const std::string rotatePowerbar;
    const std::string tapToAim;
    const std::string qualityHigh;
    const std::string qualityBreaking;
    const std::string qualityLow;

    // Profile, statistics and currencies
    const std::string playerStats;
    const std::string gameWon;
    const std::string winPercentage;
    const std::string honorsGained;
    const std::string friendsClub;
    const std::string currentCue;
    const std::string force;
    const std::string aim;
    const std::string spin;
    const std::string time;
    const std::string XP;
    const std::string energy;
    const std::string gold;
    const std::string freeEnergyTimerTitle;
    const std::string youErnedEnergyGift;
    const std::string telegramJoinGift;
    const std::string goldPurchaseSuccessful;

    // Costs, requirements and the shop
    const std::string cost;
    const std::string notEnoughEnergyBuySome;
    const std::string requiredEnergyError;
    const std::string requiredGoldError;
    const std::string notRequiredLevel;
    const std::string notRequiredCups;
    const std::string purchaseConfirm;
    const std::string currencyToman;
    const std::string code;
    const std::string discount;
    const std::string enterYourDiscountCode;
    const std::string invalidDiscountCode;
    const std::string codeHasBeenUsed;
    const std::string codeNoLongerValid;
    const std::string standard;
    const std::string premium;
    const std::string rechargeCosts;
    const std::string seconds;
    const std::string level;
    const std::string shards;
    const std::string shardsCapitals;
    const std::string expiredCue;
    const std::string unlimitedEnergyTrial;
    const std::string chargeNotZero;
    const std::string chargeIsZero;

    // Friends, chat and friendly matches
    const std::string friendList;
    const std::string friendRequests;
    const std::string searchFriend;
    const std::string enterFourAlphaNumeric;
    const std::string enterAtLeastFourCharacters;
    const std::string enterAlphaNumeric;
    const std::string yourTextHere;
    const std::string isOnline;
    const std::string isOffline;
    const std::string chatNotSent;
    const std::string foldPackage;
    const std::string noFreeFrSlots;
    const std::string userDeclinedThreeTimes;
    const std::string doesNotHaveRequestFromThisUser;
    const std::string friendlyGame;
    const std::string challengeRequest;
    const std::string challengeAccepted;
    const std::string waitingForOpponentResponce;
    const std::string challengeWasCanceled;
    const std::string challengeOppGoesOffline;

    // Tournaments and leaderboard
    const std::string leaderboardInfo;
    const std::string tournamentLegendsExpl;
    const std::string tournamentChampionsExpl;
    const std::string tournamentProfessionalsExpl;
    const std::string tournamentStartsIn;
    const std::string tournamentOver;
    const std::string round;
    const std::string finalTxt;
    const std::string isAboutToStart;
    const std::string inProgress;
    const std::string matchesLeft;
    const std::string breakTime;
    const std::string xpBonus;
    const std::string waiting;
    const std::string offline;
    const std::string pleaseStayOnScreen;
    const std::string toParticipateMustStay;
    const std::string areYouSureLeave;

    // Match, fouls and tutorial
    const std::string surrenderTitle;
    const std::string surrenderMsg;
    const std::string qualityAlert;
    const std::string selectPocket;
    const std::string isBreaking;
    const std::string hasCueBallInHand;
    const std::string youAreSolids;
    const std::string youAreStripes;
    const std::string pocketedCueBall;
    const std::string iBcueballDidntStrikeAnother;
    const std::string iBatLeast3BallsHitRailing;
    const std::string cueballDidntStrikeAnother;
    const std::string failedToHitNot8Ball;
    const std::string failedToHit8Ball;
    const std::string failedToHitSolidBall;
    const std::string failedToHitStripedBall;
    const std::string noObjectBallsHitRailing;
    const std::string pocketed8ballPrematurely;
    const std::string runOutOfTime;
    const std::string wrongPocket;
    const std::string tutorialWelcome;
    const std::string aimTutorialInfo;
    const std::string powerbarTutorialInfo;
    const std::string youAreReadyForGame;

    // Shown one at a time, picked at random, under the loading indicator.
    const std::vector<std::string> loadingHints;

    // Shown whole in a scrolling text popup from the settings.
    const std::string privacyPolicyText;
    const std::string termsAndConditionsText;

    // Gold shop
    const std::string storePageOpen;
};
