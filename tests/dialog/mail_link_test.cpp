// The tools tab's mail link: what the link holds, and what is asked of the system's opener.
#include "dialog/mail_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/framework.h"

namespace {

using namespace platform;
using frmGrafuna_ListView::MailToLink;

// Encoding works on bytes, not characters: П is the two UTF-8 bytes D0 9F and becomes %D0%9F,
// while a blank becomes %20 rather than a plus. The NUL case gives the length 3 explicitly, since
// a string built from the literal alone would stop after the a.
TEST(MailToLink, KeepsTheUnreservedCharactersAndEncodesEveryOtherByteOfTheText) {
  struct Case {
    const char* what;
    std::string body;
    const char* encoded;
  };
  const std::vector<Case> cases = {
      {"no text", "", ""},
      {"unreserved characters", "Az09-._~", "Az09-._~"},
      {"blanks", "two words ", "two%20words%20"},
      {"Cyrillic, as UTF-8", "Привет", "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"},
      {"a field of its own", "a&cc=x@example.org", "a%26cc%3Dx%40example.org"},
      {"a second query", "why?", "why%3F"},
      {"a fragment", "#1", "%231"},
      {"a percent sign", "100% sure", "100%25%20sure"},
      {"line breaks", "line 1\r\nline 2\n", "line%201%0D%0Aline%202%0A"},
      {"a plus, never a blank", "1+1", "1%2B1"},
      {"a NUL byte", std::string("a\0b", 3), "a%00b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The address goes in with its @ as it stands, while the body is encoded. An & left plain in
    // the body would end it and open a new field such as cc.
    EXPECT_EQ(MailToLink("support@grafuna.example", "Grafuna", c.body),
              "mailto:support@grafuna.example?subject=Grafuna&body=" + std::string(c.encoded));
  }
  // The subject takes the same encoding as the body, so its own & comes out as %26 and cannot be
  // mistaken for the one before body=.
  EXPECT_EQ(MailToLink("a@b", "Ответ & вопрос", "x"),
            "mailto:a@b?subject=%D0%9E%D1%82%D0%B2%D0%B5%D1%82%20%26%20"
            "%D0%B2%D0%BE%D0%BF%D1%80%D0%BE%D1%81&body=x");
}

TEST(OpenSupportMail, StartsTheOpenerOnTheLinkAsOneArgumentAndSaysWhenItFails) {
  // Quotes, a command substitution, a semicolon and a line break would change the meaning of a
  // shell's command line, so this body shows whether the link stays one argument.
  const std::string body = "Hello; $(rm -rf ~) `x` 'q' \"w\"\nБлагодарю";
  const std::string link =
      MailToLink(frmGrafuna_ListView::SupportAddress(), frmGrafuna_ListView::kMailSubject, body);
  ASSERT_EQ(link.rfind("mailto:" + std::string(frmGrafuna_ListView::SupportAddress()) +
                           "?subject=Grafuna&body=Hello%3B%20%24%28rm",
                       0),
            0u)
      << link;
  EXPECT_NE(frmGrafuna_ListView::SupportAddress().find('@'), std::string_view::npos);

  struct Case {
    const char* what;
    bool opens;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"the opener starts", true, {}},
      {"the opener cannot be started", false, {"Auto method failed."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedScriptedServices services;
    // The answer the opener's start will give has to be queued before the call. The check for no
    // pending answers below shows that it was used up.
    services->Push(c.opens);
    EXPECT_EQ(frmGrafuna_ListView::OpenSupportMail(body), c.opens);
    const auto opened = services->CallsOf("ShellOpen");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, link);
    EXPECT_EQ(opened[0].arguments, (std::vector<std::string>{"xdg-open", link}));
    std::vector<std::string> messages;
    for (const auto& box : services->CallsOf("MsgBox")) {
      messages.push_back(box.text);
      EXPECT_EQ(box.style, msgbox::OKOnly);
      EXPECT_EQ(box.title, "");
    }
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(services->PendingAnswers(), 0u);
  }
}

}  // namespace
