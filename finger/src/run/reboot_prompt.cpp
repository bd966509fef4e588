/*
 * Asks the reboot question in the current language, first through the suite's common-dialog
 * object. If that raises an Error, it clears the thread's interruption and asks through the
 * platform's message box instead. A Yes answer reboots the machine.
 */
#include "run/reboot_prompt.h"

#include "infzr2/gui.h"
#include "infzr2/text.h"
#include "module/infra.h"
#include "nls/titles.h"
#include "run/reboot_system.h"
#include "win32/message_box.h"

namespace finger {
namespace {

constexpr std::uint32_t kQuestionYesNo = win32::MB_ICONQUESTION | win32::MB_YESNO;

}  // namespace

// Pairs of a language identifier and a text; the entry with 0 and a null text closes the table.
const LocalizedText kRebootPromptText[] = {
    {0x0409,
     L"The computer must be rebooted to activate these changes.\r\n\r\nDo you want to reboot now?"},
    {0x0410,
     L"Per rendere effettive queste modifiche, è necessario riavviare il computer.\r\n\nRiavviare "
     L"ora?"},
    {0x0411,
     L"これらの変更を有効にするにはコンピュータを再起動する必要があります。\r\n\r\n今、再起動します"
     L"か？"},
    {0x0412,
     L"로그온 구성 변경 사항을 적용하려면 컴퓨터를 다시 시작해야 합니다.\r\n\r\n지금 다시 "
     L"시작하시겠습니까?"},
    {0x0804, L"必须重新启动计算机才能激活这些更改。\r\n\r\n是否希望立即重新启动?"},
    {0x0407,
     L"Der Computer muss neu gestartet werden, damit diese Änderungen wirksam "
     L"werden.\r\n\r\nMöchten Sie jetzt neu starten?"},
    {0x0C0A,
     L"Para activar estos cambios, debe reiniciar el equipo.\r\n\r\n¿Desea reiniciarlo ahora?"},
    {0x040C,
     L"Vous devez redémarrer l'ordinateur pour activer ces modifications.\r\n\r\nVoulez-vous "
     L"redémarrer maintenant ?"},
    {0x0404, L"必須重新開機以啟動變更。\r\n\r\n您希望立即重新開機嗎？"},
    {0x0406,
     L"Computeren skal genstartes, før ændringerne kan træde i kraft.\r\n\r\nVil du genstarte "
     L"computeren nu?"},
    {0x040B,
     L"Jotta nämä muutokset tulisivat voimaan, tietokone on käynnistettävä "
     L"uudelleen.\r\n\r\nKäynnistetäänkö tietokone uudelleen nyt?"},
    {0x0414,
     L"Datamaskinen må startes på nytt for å aktivere disse endringene.\r\n\r\nVil du starte på "
     L"nytt nå?"},
    {0x0416,
     L"Reinicialize o computador para ativar essas alterações.\r\n\r\nDeseja reinicializar agora?"},
    {0x041D,
     L"Datorn måste startas om innan de här ändringarna börjar gälla.\r\n\r\nVill du starta om "
     L"datorn nu?"},
    {0x0413,
     L"De computer moet opnieuw worden gestart om deze wijzigingen te activeren.\r\n\r\nWilt u nu "
     L"opnieuw opstarten?"},
    {0x0816,
     L"O computador deve ser reiniciado para activar estas alterações.\r\n\r\nPretende reiniciar "
     L"agora?"},
    {0, nullptr},
};

void ShowRebootPrompt(std::uint32_t parentWindow) {
  // The language is read once, so the text and the caption are looked up for the same language.
  const win32::LANGID language = CurrentLanguage();
  const BaseString text = LookupText(kRebootPromptText, language);
  const BaseString caption = LookupText(kSettingsTitle, language);
  int answer = 0;
  try {
    auto dialogs = infra::CreateObject<Gui::CommonDialogs>(L"CID_Gui::CommonDialogs",
                                                           L"IID_Gui::CommonDialogs");
    // Only an Error is caught here; any other exception leaves the function without a box.
    answer = dialogs->MessageBox(parentWindow, text, caption, kQuestionYesNo);
  } catch (const Error&) {
    // An interrupted thread may be why the suite's box could not ask; the platform's box asks.
    infra::CreateObject<Mt::CurrentThreadService>(L"CID_Mt::CurrentThreadImpl",
                                                  L"IID_Mt::CurrentThread")
        ->ClearInterruption();
    // The platform box is given both strings converted to UTF-8, and it runs only after the
    // interruption has been cleared.
    answer = win32::MessageBox(parentWindow, infzr2::ToUtf8(text), infzr2::ToUtf8(caption),
                               kQuestionYesNo);
  }
  // Any answer but Yes leaves the machine running. Yes asks for a reboot rather than a power-off,
  // and a refused reboot raises out of this function.
  if (answer == win32::IDYES) RebootSystem(false);
}

}  // namespace finger
