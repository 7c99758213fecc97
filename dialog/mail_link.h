#pragma once
// The tools tab's mail link to the maker's support: a "mailto:" link with the subject and the
// user's text, opened by the system's opener.

#include <string>
#include <string_view>

namespace frmGrafuna_ListView {

// The support address, a setting of the build.
std::string_view SupportAddress();
inline constexpr std::string_view kMailSubject = "Grafuna";

// The text's UTF-8 bytes with every byte but RFC 3986's unreserved characters (letters, digits,
// "-", ".", "_", "~") written as "%" and two upper-case hex digits.
std::string PercentEncode(std::string_view text);

// "mailto:" + address + "?subject=" + subject + "&body=" + body, subject and body
// percent-encoded, so that a "&", "#" or line break of the user's text stays in the body.
std::string MailToLink(std::string_view address, std::string_view subject, std::string_view body);

// Opens the link to the support address with the body through the user services' shell, and
// shows "Auto method failed." when the shell cannot open it. True when it opened.
bool OpenSupportMail(std::string_view body);

}  // namespace frmGrafuna_ListView
