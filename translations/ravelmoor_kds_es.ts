<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AllDayCountsPanel</name>
    <message>
        <source>All-day counts</source>
        <translation>Recuento del día</translation>
    </message>
    <message>
        <source>Nothing to make</source>
        <translation>Nada que preparar</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Del día</translation>
    </message>
    <message>
        <source>still to make</source>
        <translation>por preparar</translation>
    </message>
</context>
<context>
    <name>BoardView</name>
    <message>
        <source>Tickets</source>
        <comment>the list of ticket cards, for screen readers</comment>
        <translation>Comandas</translation>
    </message>
</context>
<context>
    <name>CardLayout</name>
    <message>
        <source>Table: %1</source>
        <translation>Mesa: %1</translation>
    </message>
    <message>
        <source>KOT - %1</source>
        <translation>Comanda - %1</translation>
    </message>
    <message>
        <source>Qty</source>
        <comment>the column of quantities</comment>
        <translation>Cant.</translation>
    </message>
    <message>
        <source>Items</source>
        <comment>the column of dishes</comment>
        <translation>Platos</translation>
    </message>
    <message>
        <source>All ready</source>
        <translation>Todo listo</translation>
    </message>
    <message>
        <source>%1 %2/%3</source>
        <comment>station, items ready, items owed</comment>
        <translation>%1 %2/%3</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>“Are you sure you want to mark 
full order as Finish&quot;?</source>
        <translation>«¿Marcar el pedido completo
como terminado?»</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
</context>
<context>
    <name>CustomToast</name>
    <message>
        <source>Login Successfully..!!</source>
        <translation>¡Sesión iniciada!</translation>
    </message>
</context>
<context>
    <name>ExpoRules</name>
    <message>
        <source>no status</source>
        <translation>sin estado</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Otros</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>count and status word</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>station and its open items</comment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ExpoTab</name>
    <message>
        <source>%1 is not all ready: %2.
Send it out anyway?</source>
        <translation>%1 no está todo listo: %2.
¿Servirlo de todos modos?</translation>
    </message>
    <message>
        <source>All stations</source>
        <translation>Todas las estaciones</translation>
    </message>
</context>
<context>
    <name>FinishToast</name>
    <message>
        <source>Ticket</source>
        <comment>a ticket without a number</comment>
        <translation>Comanda</translation>
    </message>
    <message>
        <source>%1 finished · Undo</source>
        <translation>%1 terminada · Deshacer</translation>
    </message>
    <message>
        <source>Takes the finish back</source>
        <translation>Anula el cierre</translation>
    </message>
    <message>
        <source>%1 s</source>
        <comment>seconds left</comment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>KOT</source>
        <translation>Comandas</translation>
    </message>
    <message>
        <source>Served KOT</source>
        <translation>Servidas</translation>
    </message>
    <message>
        <source>Pending KOT</source>
        <translation>Pendientes</translation>
    </message>
    <message>
        <source>Cancel KOT</source>
        <translation>Anuladas</translation>
    </message>
    <message>
        <source>Cancel Items</source>
        <translation>Platos anulados</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>Stats</source>
        <comment>a button: opens the service statistics</comment>
        <translation>Estadísticas</translation>
    </message>
    <message>
        <source>Service statistics</source>
        <translation>Estadísticas del servicio</translation>
    </message>
    <message>
        <source>Mute the new-order chime</source>
        <translation>Silenciar el aviso de pedidos</translation>
    </message>
    <message>
        <source>Turn the new-order chime on</source>
        <translation>Activar el aviso de pedidos</translation>
    </message>
    <message>
        <source>Kitchen settings</source>
        <translation>Ajustes de cocina</translation>
    </message>
    <message>
        <source>Hide the all-day counts</source>
        <translation>Ocultar el recuento del día</translation>
    </message>
    <message>
        <source>Show the all-day counts</source>
        <translation>Mostrar el recuento del día</translation>
    </message>
</context>
<context>
    <name>HourlyCountPlot</name>
    <message>
        <source>Tickets finished per hour</source>
        <translation>Comandas terminadas por hora</translation>
    </message>
    <message>
        <source>Tickets finished</source>
        <translation>Comandas terminadas</translation>
    </message>
</context>
<context>
    <name>HourlyTimePlot</name>
    <message>
        <source>Ticket time per hour</source>
        <translation>Tiempo por comanda y hora</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Mediana</translation>
    </message>
    <message>
        <source>90th percentile</source>
        <translation>Percentil 90</translation>
    </message>
    <message>
        <source>Late after %1 min</source>
        <translation>Tarde a partir de %1 min</translation>
    </message>
</context>
<context>
    <name>KeptListBand</name>
    <message>
        <source>Offline — showing the board as it was at </source>
        <translation>Sin conexión: el tablero muestra el estado de las </translation>
    </message>
</context>
<context>
    <name>KitchenSettingsSheet</name>
    <message>
        <source>%1 min</source>
        <comment>minutes</comment>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 %</source>
        <comment>a percentage</comment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Kitchen settings</source>
        <translation>Ajustes de cocina</translation>
    </message>
    <message>
        <source>New-order chime</source>
        <translation>Aviso de pedidos</translation>
    </message>
    <message>
        <source>Ticket timers</source>
        <translation>Temporizadores</translation>
    </message>
    <message>
        <source>Screen</source>
        <comment>the settings about the screen</comment>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>Highlight words</source>
        <translation>Palabras destacadas</translation>
    </message>
    <message>
        <source>None: no line is highlighted</source>
        <translation>Ninguna: no se destaca nada</translation>
    </message>
    <message>
        <source>Comma-separated. A choice or customisation line that holds one of these words stands out in bold with a warning mark, and so does its dish in the all-day counts.</source>
        <translation>Separadas por comas. Una línea de opción o cambio con una de estas palabras sale en negrita con un aviso, y su plato también en el recuento del día.</translation>
    </message>
    <message>
        <source>Highlight on cards</source>
        <translation>Destacar en comandas</translation>
    </message>
    <message>
        <source>Chime when a new ticket arrives</source>
        <translation>Aviso al llegar una comanda</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Probar</translation>
    </message>
    <message>
        <source>Play the chime</source>
        <translation>Probar el aviso</translation>
    </message>
    <message>
        <source>Play the chime at this volume</source>
        <translation>Probar el aviso a este volumen</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Nunca</translation>
    </message>
    <message>
        <source>Warn after</source>
        <translation>Avisar tras</translation>
    </message>
    <message>
        <source>Late after</source>
        <translation>Tarde tras</translation>
    </message>
    <message>
        <source>A ticket&apos;s timer turns amber once it has been in the kitchen for “Warn after”, and red at “Late after”.</source>
        <translation>El temporizador de una comanda se pone ámbar tras «Avisar tras» y rojo en «Tarde tras».</translation>
    </message>
    <message>
        <source>Card text size</source>
        <translation>Tamaño del texto</translation>
    </message>
    <message>
        <source>Full screen on start</source>
        <translation>Pantalla completa al iniciar</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>System</source>
        <comment>the language of the computer&apos;s system</comment>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>A new language shows from the next start</source>
        <translation>Un idioma nuevo se aplica al volver a iniciar</translation>
    </message>
    <message>
        <source>Light</source>
        <comment>a theme</comment>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Dark</source>
        <comment>a theme</comment>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>High contrast</source>
        <comment>a theme</comment>
        <translation>Alto contraste</translation>
    </message>
    <message>
        <source>Theme: %1</source>
        <translation>Tema: %1</translation>
    </message>
    <message>
        <source>Theme</source>
        <comment>the colours of every screen</comment>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Screens in</source>
        <comment>the language the screens are shown in</comment>
        <translation>Pantallas en</translation>
    </message>
</context>
<context>
    <name>KotActions</name>
    <message>
        <source>%1 was finished elsewhere</source>
        <translation>%1 se terminó en otro puesto</translation>
    </message>
</context>
<context>
    <name>LiveLinkChip</name>
    <message>
        <source>Connecting to the live updates</source>
        <translation>Conectando con las novedades en directo</translation>
    </message>
    <message>
        <source>New orders show as they come in</source>
        <translation>Los pedidos nuevos salen al llegar</translation>
    </message>
    <message>
        <source>The live link is up, but the back office does not send the order list; asking again every few seconds: new orders may be missing</source>
        <translation>La conexión en directo funciona, pero la oficina no envía la lista de pedidos; se vuelve a pedir cada pocos segundos: pueden faltar pedidos nuevos</translation>
    </message>
    <message>
        <source>The live link is down; trying again</source>
        <translation>La conexión en directo se ha caído; reintentando</translation>
    </message>
    <message>
        <source>No live updates for 30 seconds or more: new orders may be missing</source>
        <translation>Sin novedades en directo desde hace 30 segundos o más: pueden faltar pedidos nuevos</translation>
    </message>
    <message>
        <source>Live updates come to the KOT board only; this board shows what was fetched when its tab was tapped</source>
        <translation>Las novedades en directo solo llegan al tablero de comandas; este muestra lo cargado al tocar su pestaña</translation>
    </message>
    <message>
        <source>Live link: %1, %2</source>
        <translation>Conexión en directo: %1, %2</translation>
    </message>
</context>
<context>
    <name>LiveLinkStatus</name>
    <message>
        <source>Connecting</source>
        <comment>the live link</comment>
        <translation>Conectando</translation>
    </message>
    <message>
        <source>Live</source>
        <comment>the live link is up</comment>
        <translation>En directo</translation>
    </message>
    <message>
        <source>Orders not loading</source>
        <translation>No cargan pedidos</translation>
    </message>
    <message>
        <source>Reconnecting · %1 s</source>
        <translation>Reconectando · %1 s</translation>
    </message>
    <message>
        <source>Offline</source>
        <comment>the live link</comment>
        <translation>Sin conexión</translation>
    </message>
    <message>
        <source>Paused</source>
        <comment>the live link</comment>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>Updated %1</source>
        <comment>%1: the time of the last update</comment>
        <translation>Actualizado %1</translation>
    </message>
</context>
<context>
    <name>LoginController</name>
    <message>
        <source>The back office&apos;s terminal list could not be read. Please try again.</source>
        <translation>No se pudo leer la lista de terminales de la oficina. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>The back office could not list the terminals (status %1). Please try again.</source>
        <translation>La oficina no pudo listar los terminales (estado %1). Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>The back office did not answer. Please try again.</source>
        <translation>La oficina no responde. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>The back office&apos;s security certificate is not trusted, so this screen can&apos;t sign in. Please tell whoever looks after it.</source>
        <translation>El certificado de seguridad de la oficina no es de confianza y esta pantalla no puede iniciar sesión. Avisa a quien la mantiene.</translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>KDS Login</source>
        <translation>Acceso KDS</translation>
    </message>
    <message>
        <source>Enter your login credentials to access</source>
        <comment>the line above the program&apos;s name</comment>
        <translation>Introduce tus datos de acceso para entrar en</translation>
    </message>
    <message>
        <source>Ravelmoor POS KDS System</source>
        <translation>Ravelmoor POS KDS System</translation>
    </message>
    <message>
        <source>Email ID</source>
        <translation>Correo electrónico</translation>
    </message>
    <message>
        <source>Enter Email ID</source>
        <translation>Introduce el correo</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Enter Password</source>
        <translation>Introduce la contraseña</translation>
    </message>
    <message>
        <source>Remember Me</source>
        <translation>Recordarme</translation>
    </message>
    <message>
        <source>Login</source>
        <comment>the button that signs in</comment>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>Plain http: the password will be sent unencrypted.</source>
        <translation>http sin cifrar: la contraseña se enviará sin cifrar.</translation>
    </message>
    <message>
        <source>A remembered password is never shown</source>
        <translation>Una contraseña recordada nunca se muestra</translation>
    </message>
    <message>
        <source>A remembered password is never shown. Clear the field to type one.</source>
        <translation>Una contraseña recordada nunca se muestra. Vacía el campo para escribir otra.</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Mostrar contraseña</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Ocultar contraseña</translation>
    </message>
</context>
<context>
    <name>LogoutDialog</name>
    <message>
        <source>Are You Sure You Want to Logout?</source>
        <translation>¿Seguro que quieres cerrar sesión?</translation>
    </message>
    <message>
        <source>1 change has not reached the back office yet. Log out anyway?</source>
        <translation>1 cambio aún no ha llegado a la oficina. ¿Cerrar sesión igualmente?</translation>
    </message>
    <message numerus="yes">
        <source>%n changes have not reached the back office yet. Log out anyway?</source>
        <translation>
            <numerusform>%n cambio aún no ha llegado a la oficina. ¿Cerrar sesión igualmente?</numerusform>
            <numerusform>%n cambios aún no han llegado a la oficina. ¿Cerrar sesión igualmente?</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
</context>
<context>
    <name>OpenAgePlot</name>
    <message>
        <source>Under 5 min</source>
        <translation>&lt; 5 min</translation>
    </message>
    <message>
        <source>5–10 min</source>
        <translation>5–10 min</translation>
    </message>
    <message>
        <source>10–15 min</source>
        <translation>10–15 min</translation>
    </message>
    <message>
        <source>15+ min</source>
        <translation>15+ min</translation>
    </message>
    <message>
        <source>Open tickets by age, now</source>
        <translation>Comandas abiertas por antigüedad, ahora</translation>
    </message>
</context>
<context>
    <name>OrderTypePlot</name>
    <message>
        <source>Median ticket time by order type</source>
        <translation>Tiempo mediano por tipo de pedido</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Mediana</translation>
    </message>
    <message>
        <source>1 ticket</source>
        <translation>1 comanda</translation>
    </message>
    <message numerus="yes">
        <source>%n tickets</source>
        <translation>
            <numerusform>%n comanda</numerusform>
            <numerusform>%n comandas</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Outbox</name>
    <message>
        <source>item %1</source>
        <translation>plato %1</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <comment>an item and the status it is changed to</comment>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>ticket → %1</source>
        <comment>the stage a ticket is changed to</comment>
        <translation>comanda → %1</translation>
    </message>
    <message>
        <source>end time</source>
        <translation>hora de fin</translation>
    </message>
    <message>
        <source>order notification</source>
        <translation>aviso de pedido</translation>
    </message>
    <message>
        <source>a change of kind %1</source>
        <translation>un cambio de tipo %1</translation>
    </message>
    <message>
        <source>A ticket without an id</source>
        <translation>Una comanda sin número</translation>
    </message>
    <message>
        <source>%1: the back office refused the change (%2)</source>
        <translation>%1: la oficina rechazó el cambio (%2)</translation>
    </message>
</context>
<context>
    <name>OutboxBadge</name>
    <message>
        <source>1 change waiting</source>
        <translation>1 cambio en espera</translation>
    </message>
    <message numerus="yes">
        <source>%n changes waiting</source>
        <translation>
            <numerusform>%n cambio en espera</numerusform>
            <numerusform>%n cambios en espera</numerusform>
        </translation>
    </message>
    <message>
        <source>The disk does not take the kitchen&apos;s changes: they are sent from memory, and lost if the program stops first. Keep it running and call for help.</source>
        <translation>El disco no guarda los cambios de la cocina: se envían desde la memoria y se pierden si el programa se cierra antes. Déjalo abierto y pide ayuda.</translation>
    </message>
    <message>
        <source>A change has failed for a long time: open the list to try it again or discard it</source>
        <translation>Un cambio falla desde hace rato: abre la lista para reintentarlo o descartarlo</translation>
    </message>
    <message>
        <source>Changes that have not reached the back office yet</source>
        <translation>Cambios que aún no han llegado a la oficina</translation>
    </message>
    <message>
        <source>Changes are not being saved</source>
        <translation>Los cambios no se guardan</translation>
    </message>
</context>
<context>
    <name>OutboxSheet</name>
    <message>
        <source>Ticket</source>
        <translation>Comanda</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Cambio</translation>
    </message>
    <message>
        <source>Attempts</source>
        <translation>Intentos</translation>
    </message>
    <message>
        <source>Last error</source>
        <translation>Último error</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Antigüedad</translation>
    </message>
    <message>
        <source>%1 s</source>
        <comment>seconds</comment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <comment>minutes</comment>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <comment>hours and minutes</comment>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Changes waiting</source>
        <translation>Cambios en espera</translation>
    </message>
    <message>
        <source>Send now</source>
        <translation>Enviar ya</translation>
    </message>
    <message>
        <source>Every change has reached the back office</source>
        <translation>Todos los cambios han llegado a la oficina</translation>
    </message>
    <message>
        <source>, stuck</source>
        <translation>, atascado</translation>
    </message>
    <message>
        <source>, sending</source>
        <translation>, enviando</translation>
    </message>
    <message>
        <source>, next in %1</source>
        <translation>, siguiente en %1</translation>
    </message>
    <message>
        <source>, not saved</source>
        <translation>, sin guardar</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… y %1 más</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Try again: %1</source>
        <translation>Reintentar: %1</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Discard: %1</source>
        <translation>Descartar: %1</translation>
    </message>
    <message>
        <source>Discard %1?
The back office will never get it.</source>
        <translation>¿Descartar %1?
La oficina nunca lo recibirá.</translation>
    </message>
</context>
<context>
    <name>PickupWindow</name>
    <message>
        <source>Ravelmoor KDS pick-up</source>
        <translation>Ravelmoor KDS recogida</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Reconectando…</translation>
    </message>
    <message>
        <source>Preparing</source>
        <comment>a column of orders still being made</comment>
        <translation>Preparando</translation>
    </message>
    <message>
        <source>Ready</source>
        <comment>a column of orders to be picked up</comment>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Sign in on the kitchen board of this computer</source>
        <translation>Inicia sesión en el tablero de cocina de este equipo</translation>
    </message>
</context>
<context>
    <name>PlotView</name>
    <message>
        <source>%.0f min</source>
        <comment>an axis label: a number of minutes, as printf writes it</comment>
        <translation>%.0f min</translation>
    </message>
</context>
<context>
    <name>ProgressSpinner</name>
    <message>
        <source>Loading</source>
        <translation>Cargando</translation>
    </message>
</context>
<context>
    <name>RememberedAccountsSheet</name>
    <message>
        <source>Delete %1</source>
        <comment>%1: an e-mail address</comment>
        <translation>Borrar %1</translation>
    </message>
</context>
<context>
    <name>SelectTerminalPage</name>
    <message>
        <source>Select KDS Terminal</source>
        <translation>Elige el terminal KDS</translation>
    </message>
    <message>
        <source>Login</source>
        <comment>the button that opens the chosen terminal</comment>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>KDS terminals</source>
        <translation>Terminales KDS</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Expo — all stations</source>
        <translation>Expo — todas las estaciones</translation>
    </message>
</context>
<context>
    <name>ServiceStatistics</name>
    <message>
        <source>Other</source>
        <translation>Otros</translation>
    </message>
    <message>
        <source>Dine in</source>
        <translation>En sala</translation>
    </message>
    <message>
        <source>Take away</source>
        <translation>Para llevar</translation>
    </message>
    <message>
        <source>Home delivery</source>
        <translation>A domicilio</translation>
    </message>
</context>
<context>
    <name>StatsPage</name>
    <message>
        <source>Service statistics</source>
        <translation>Estadísticas del servicio</translation>
    </message>
    <message>
        <source>the system names no documents folder</source>
        <translation>el sistema no indica carpeta de documentos</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <comment>a toast: the file written</comment>
        <translation>Guardado: %1</translation>
    </message>
    <message>
        <source>Export failed: %1</source>
        <translation>Error al exportar: %1</translation>
    </message>
    <message>
        <source>Back to the board</source>
        <translation>Volver al tablero</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Exportar CSV</translation>
    </message>
    <message>
        <source>Previous day</source>
        <translation>Día anterior</translation>
    </message>
    <message>
        <source>Next day</source>
        <translation>Día siguiente</translation>
    </message>
    <message>
        <source>Tickets finished</source>
        <translation>Comandas terminadas</translation>
    </message>
    <message>
        <source>Median ticket time</source>
        <translation>Tiempo mediano</translation>
    </message>
    <message>
        <source>90th percentile ticket time</source>
        <translation>Tiempo percentil 90</translation>
    </message>
    <message>
        <source>Longest ticket</source>
        <translation>Comanda más larga</translation>
    </message>
    <message>
        <source>No finished tickets yet</source>
        <translation>Aún no hay comandas terminadas</translation>
    </message>
    <message>
        <source>1 ticket without readable times</source>
        <translation>1 comanda sin horas legibles</translation>
    </message>
    <message numerus="yes">
        <source>%n tickets without readable times</source>
        <translation>
            <numerusform>%n comanda sin horas legibles</numerusform>
            <numerusform>%n comandas sin horas legibles</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Stepper</name>
    <message>
        <source>Less %1</source>
        <comment>%1: the setting&apos;s name</comment>
        <translation>Menos: %1</translation>
    </message>
    <message>
        <source>More %1</source>
        <comment>%1: the setting&apos;s name</comment>
        <translation>Más: %1</translation>
    </message>
</context>
<context>
    <name>TerminalLeftPanelDesign</name>
    <message>
        <source>Manage your KDS easily</source>
        <translation>Gestiona tu KDS con facilidad</translation>
    </message>
    <message>
        <source>© %1 Ravelmoor. All rights reserved.</source>
        <translation>© %1 Ravelmoor. Todos los derechos reservados.</translation>
    </message>
</context>
<context>
    <name>TicketIdentity</name>
    <message>
        <source>The ticket of order %1</source>
        <translation>La comanda del pedido %1</translation>
    </message>
    <message>
        <source>A ticket without an id</source>
        <translation>Una comanda sin número</translation>
    </message>
</context>
<context>
    <name>UndoToasts</name>
    <message>
        <source>%1 was already sent</source>
        <translation>%1 ya se envió</translation>
    </message>
    <message>
        <source>The ticket</source>
        <translation>La comanda</translation>
    </message>
</context>
<context>
    <name>WireWords</name>
    <message>
        <source>Pending</source>
        <translation>Pendiente</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Served</source>
        <translation>Servido</translation>
    </message>
    <message>
        <source>Picked Up</source>
        <translation>Recogido</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Entregado</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Anulado</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Completo</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminar</translation>
    </message>
</context>
</TS>
