<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>ChokeDialog</name>
    <message>
        <source>N - Общее число витков  в дросселе </source>
        <translation>N - total turns of the choke</translation>
    </message>
    <message>
        <source>S - Сечение сердечника дросселя, кв.см.</source>
        <translation>S - choke core cross-section, cm²</translation>
    </message>
    <message>
        <source>Магнитная проницаемость железа в рабочей точке</source>
        <translation>Iron permeability at the operating point</translation>
    </message>
    <message>
        <source>Сопротивление первички трасформатора, Ом</source>
        <translation>Transformer primary resistance, Ω</translation>
    </message>
    <message>
        <source>Сопротивление вторички трансформатора, Ом</source>
        <translation>Transformer secondary resistance, Ω</translation>
    </message>
    <message>
        <source>Lc -  Длина магнитной линии в сердечнике дросселя, см</source>
        <translation>Lc - mean magnetic path length of the core, cm</translation>
    </message>
    <message>
        <source>Xв - Воздушный зазор в дросселе, мм</source>
        <translation>Xg - air gap of the choke, mm</translation>
    </message>
    <message>
        <source>Диаметр провода в дросселе без изоляции, мм</source>
        <translation>Bare wire diameter, mm</translation>
    </message>
    <message>
        <source>Lv - Средняя длина витка в катушке дросселя, см</source>
        <translation>Lt - mean turn length of the coil, cm</translation>
    </message>
    <message>
        <source> R3 - Сопротивл. выпрямительного элемента  (кенотрона), Ом</source>
        <translation> R3 - rectifier (valve) resistance, Ω</translation>
    </message>
    <message>
        <source>Входные данные</source>
        <translation>Input data</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>R1 - Сопротивление трансформатора, ом</source>
        <translation>R1 - transformer resistance, Ω</translation>
    </message>
    <message>
        <source> R2 - Сопротивление дросселя, Ом</source>
        <translation> R2 - choke resistance, Ω</translation>
    </message>
    <message>
        <source>R=R1+R2+R3 - Суммарное актив. сопр. , ом</source>
        <translation>R=R1+R2+R3 - total resistance, Ω</translation>
    </message>
    <message>
        <source>L - Индуктивность дросселя, Гн</source>
        <translation>L - choke inductance, H</translation>
    </message>
    <message>
        <source>Перенести результат в гл. меню</source>
        <translation>Transfer results to main window</translation>
    </message>
    <message>
        <source>Uef - Напряжение хол. хода вторички тр-ра, В</source>
        <translation>Uef - secondary open-circuit voltage, V</translation>
    </message>
    <message>
        <source>Рис. 1 Средние длины силовой линии, витка, и величина водушного зазора  </source>
        <translation>Fig. 1 Mean magnetic path, mean turn length and air gap</translation>
    </message>
    <message>
        <source>Диаметр провода в дросселе с изоляцией, мм</source>
        <translation>Insulated wire diameter, mm</translation>
    </message>
    <message>
        <source>Толщина межслойной изоляции, мм</source>
        <translation>Interlayer insulation thickness, mm</translation>
    </message>
    <message>
        <source>Напряжение сети, В</source>
        <translation>Mains voltage, V</translation>
    </message>
    <message>
        <source>Ширина слоя намотки (на рис. по горизонтали), мм</source>
        <translation>Layer width (horizontal in Fig. 2), mm</translation>
    </message>
    <message>
        <source>Общая толшина слоев намотки, мм</source>
        <translation>Total winding thickness, mm</translation>
    </message>
    <message>
        <source>n- Число витков в одном слое</source>
        <translation>n - turns per layer</translation>
    </message>
    <message>
        <source>m - Число слоев провода в катушке дросселя</source>
        <translation>m - number of layers in the coil</translation>
    </message>
    <message>
        <source>Рис.2 Послойная намотка катушки дросселя</source>
        <translation>Fig. 2 Layer winding of the choke coil</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Конструктивный расчет</source>
        <translation>Choke design</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Curves</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Расчет выпрямителя с Г-фильтром для лампового усилителя</source>
        <translation>Calculator of the rectifier and choke-input filter of a valve amplifier</translation>
    </message>
    <message>
        <source>Неизвестный язык «%1»: укажите ru или en.</source>
        <translation>Unknown language &quot;%1&quot;: give ru or en.</translation>
    </message>
    <message>
        <source>Записать отчёт о расчёте файла проекта в PDF и выйти, не открывая окна.</source>
        <translation>Write the design report of the project file to a PDF and exit, without opening a window.</translation>
    </message>
    <message>
        <source>Файл проекта (*.kivet или *.mrv), открываемый при запуске.</source>
        <translation>Project file (*.kivet or *.mrv) to open at start-up.</translation>
    </message>
    <message>
        <source>Язык интерфейса: ru (русский) или en (английский), запоминается до следующего выбора; пока он не выбран — язык системы.</source>
        <translation>Interface language: ru (Russian) or en (English), kept until the next choice; until one is chosen, the system language.</translation>
    </message>
</context>
<context>
    <name>CoreText</name>
    <message>
        <source>апериодический (наилучший случай)</source>
        <translation>overdamped (best case)</translation>
    </message>
    <message>
        <source>нерезонансный (хороший случай)</source>
        <translation>no resonant peak (good case)</translation>
    </message>
    <message>
        <source>резонансный (наихудший случай)</source>
        <translation>resonant peak (worst case)</translation>
    </message>
    <message>
        <source>Без ошибок</source>
        <translation>No errors</translation>
    </message>
    <message>
        <source>Ошибка ввода</source>
        <translation>Input error</translation>
    </message>
    <message>
        <source>Неудачные параметры (отсечка тока):   Уменьшите I1, увеличьте Io, C, R, L.</source>
        <translation>Poor design (current cut-off):   Reduce I1, increase Io, C, R, L.</translation>
    </message>
    <message>
        <source>f, Гц</source>
        <translation>f, Hz</translation>
    </message>
    <message>
        <source>Ом</source>
        <translation>Ω</translation>
    </message>
    <message>
        <source>Не найдена библиотека моделирования %1</source>
        <translation>Simulation library %1 not found</translation>
    </message>
    <message>
        <source>Не удалось создать копию библиотеки моделирования во временной папке</source>
        <translation>Could not copy the simulation library to the temporary folder</translation>
    </message>
    <message>
        <source>Не удалось загрузить копию библиотеки моделирования: %1</source>
        <translation>Could not load the copy of the simulation library: %1</translation>
    </message>
    <message>
        <source>не удалось скопировать файл</source>
        <translation>the file could not be copied</translation>
    </message>
    <message>
        <source>Не удалось загрузить библиотеку моделирования %1: %2</source>
        <translation>Could not load the simulation library %1: %2</translation>
    </message>
    <message>
        <source>неизвестная ошибка</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>Библиотека %1 не похожа на ngspice: в ней нет его функций</source>
        <translation>The library %1 is not ngspice: its functions are missing</translation>
    </message>
    <message>
        <source>выход с кодом %1</source>
        <translation>exit code %1</translation>
    </message>
    <message>
        <source>не удалось запустить поток моделирования</source>
        <translation>the simulation thread did not start</translation>
    </message>
    <message>
        <source>Моделирование уже идёт: дождитесь его окончания или прервите его</source>
        <translation>A simulation is already running: wait for it to end or cancel it</translation>
    </message>
    <message>
        <source>Моделирование прервано</source>
        <translation>Simulation cancelled</translation>
    </message>
    <message>
        <source>Модель аварийно остановилась и будет загружена заново</source>
        <translation>The simulator crashed and will be loaded again</translation>
    </message>
    <message>
        <source>Модель не приняла схему</source>
        <translation>The simulator rejected the circuit</translation>
    </message>
    <message>
        <source>Моделирование остановилось на t = %1 с</source>
        <translation>The simulation stopped at t = %1 s</translation>
    </message>
    <message>
        <source>Модель не выдала всех нужных величин</source>
        <translation>The simulator did not return all the quantities needed</translation>
    </message>
    <message>
        <source>Напряжение U должно быть конечным и положительным</source>
        <translation>The voltage U must be finite and positive</translation>
    </message>
    <message>
        <source>Сопротивление R должно быть конечным и неотрицательным</source>
        <translation>The resistance R must be finite and not negative</translation>
    </message>
    <message>
        <source>Индуктивность L должна быть конечной и положительной</source>
        <translation>The inductance L must be finite and positive</translation>
    </message>
    <message>
        <source>Ёмкость C должна быть конечной и положительной</source>
        <translation>The capacitance C must be finite and positive</translation>
    </message>
    <message>
        <source>Частота сети должна быть конечной и положительной</source>
        <translation>The mains frequency must be finite and positive</translation>
    </message>
    <message>
        <source>Ток покоя Io должен быть конечным и неотрицательным</source>
        <translation>The quiescent current Io must be finite and not negative</translation>
    </message>
    <message>
        <source>Амплитуда гармоники тока I1 должна быть конечной и неотрицательной</source>
        <translation>The harmonic amplitude I1 must be finite and not negative</translation>
    </message>
    <message>
        <source>Частота гармоники тока должна быть конечной и положительной</source>
        <translation>The harmonic frequency must be finite and positive</translation>
    </message>
    <message>
        <source>Время моделирования должно быть конечным и положительным</source>
        <translation>The simulated time must be finite and positive</translation>
    </message>
    <message>
        <source>N - число витков в дросселе</source>
        <translation>N - turns of the choke</translation>
    </message>
    <message>
        <source>S - Сечение сердечника</source>
        <translation>S - core cross-section</translation>
    </message>
    <message>
        <source>кв.см</source>
        <translation>cm²</translation>
    </message>
    <message>
        <source>U - эфф. напряжение тр-ра</source>
        <translation>U - transformer RMS voltage</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>L - Индуктивность дросселя</source>
        <translation>L - choke inductance</translation>
    </message>
    <message>
        <source>Гн</source>
        <translation>H</translation>
    </message>
    <message>
        <source>R - сумма всех акт. сопрот.</source>
        <translation>R - total series resistance</translation>
    </message>
    <message>
        <source>C - емкость фильтра</source>
        <translation>C - filter capacitance</translation>
    </message>
    <message>
        <source>мкФ</source>
        <translation>µF</translation>
    </message>
    <message>
        <source>f сети</source>
        <translation>f mains</translation>
    </message>
    <message>
        <source>Частота сети</source>
        <translation>Mains frequency</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Io - Полный ток покоя</source>
        <translation>Io - quiescent current</translation>
    </message>
    <message>
        <source>мА</source>
        <translation>mA</translation>
    </message>
    <message>
        <source>I1 - Амплитуда гармоники</source>
        <translation>I1 - harmonic amplitude</translation>
    </message>
    <message>
        <source>S - Сечение сердечника дросселя</source>
        <translation>S - choke core cross-section</translation>
    </message>
    <message>
        <source>Магнитная проницаемость железа в рабочей точке</source>
        <translation>Iron permeability at the operating point</translation>
    </message>
    <message>
        <source>Lc - Длина магнитной линии в сердечнике дросселя</source>
        <translation>Lc - mean magnetic path length of the core</translation>
    </message>
    <message>
        <source>см</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>Xв</source>
        <translation>Xg</translation>
    </message>
    <message>
        <source>Xв - Воздушный зазор в дросселе</source>
        <translation>Xg - air gap of the choke</translation>
    </message>
    <message>
        <source>мм</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Диаметр провода в дросселе без изоляции</source>
        <translation>Bare wire diameter</translation>
    </message>
    <message>
        <source>dиз</source>
        <translation>d ins</translation>
    </message>
    <message>
        <source>Диаметр провода в дросселе с изоляцией</source>
        <translation>Insulated wire diameter</translation>
    </message>
    <message>
        <source>Изоляция</source>
        <translation>Insulation</translation>
    </message>
    <message>
        <source>Толщина межслойной изоляции</source>
        <translation>Interlayer insulation thickness</translation>
    </message>
    <message>
        <source>Ширина слоя</source>
        <translation>Layer width</translation>
    </message>
    <message>
        <source>Ширина слоя намотки</source>
        <translation>Winding layer width</translation>
    </message>
    <message>
        <source>m - Число слоев провода в катушке дросселя</source>
        <translation>m - number of layers in the coil</translation>
    </message>
    <message>
        <source>Lv</source>
        <translation>Lt</translation>
    </message>
    <message>
        <source>Lv - Средняя длина витка в катушке дросселя</source>
        <translation>Lt - mean turn length of the coil</translation>
    </message>
    <message>
        <source>Rперв</source>
        <translation>Rprim</translation>
    </message>
    <message>
        <source>Сопротивление первички трансформатора</source>
        <translation>Transformer primary resistance</translation>
    </message>
    <message>
        <source>Rвтор</source>
        <translation>Rsec</translation>
    </message>
    <message>
        <source>Сопротивление вторички трансформатора</source>
        <translation>Transformer secondary resistance</translation>
    </message>
    <message>
        <source>Uсети</source>
        <translation>Umains</translation>
    </message>
    <message>
        <source>Напряжение сети</source>
        <translation>Mains voltage</translation>
    </message>
    <message>
        <source>Uef - Напряжение хол. хода вторички тр-ра</source>
        <translation>Uef - secondary open-circuit voltage</translation>
    </message>
    <message>
        <source>R3 - Сопротивл. выпрямительного элемента (кенотрона)</source>
        <translation>R3 - rectifier (valve) resistance</translation>
    </message>
    <message>
        <source>Uo - Пост. составл. напряжения</source>
        <translation>Uo - DC output voltage</translation>
    </message>
    <message>
        <source>Пульсации</source>
        <translation>Ripple</translation>
    </message>
    <message>
        <source>Амплитуда пульсаций выходного напряжения от пика до пика (при I1=0)</source>
        <translation>Peak-to-peak ripple of the output voltage (at I1 = 0)</translation>
    </message>
    <message>
        <source>мВ</source>
        <translation>mV</translation>
    </message>
    <message>
        <source>Пульсации эфф.</source>
        <translation>Ripple RMS</translation>
    </message>
    <message>
        <source>Эффективное значение пульсаций (при I1=0)</source>
        <translation>RMS ripple of the output voltage (at I1 = 0)</translation>
    </message>
    <message>
        <source>f опасн.</source>
        <translation>f worst</translation>
    </message>
    <message>
        <source>Наиболее опасная частота</source>
        <translation>Worst-case load frequency</translation>
    </message>
    <message>
        <source>Резонансная частота фильтра</source>
        <translation>Filter resonant frequency</translation>
    </message>
    <message>
        <source>Bo - Индукция постоянного подмагничивания</source>
        <translation>Bo - DC bias flux density</translation>
    </message>
    <message>
        <source>Тл</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Bmax - Наибольшая индукция в дросселе</source>
        <translation>Bmax - peak flux density in the choke</translation>
    </message>
    <message>
        <source>Bmin - Наименьшая индукция в дросселе</source>
        <translation>Bmin - minimum flux density in the choke</translation>
    </message>
    <message>
        <source>Критерий индуктивного характера нагрузки: L &gt; Lmin</source>
        <translation>Critical inductance criterion: L &gt; Lmin</translation>
    </message>
    <message>
        <source>n - Число витков в одном слое</source>
        <translation>n - turns per layer</translation>
    </message>
    <message>
        <source>N - Общее число витков в дросселе</source>
        <translation>N - total turns of the choke</translation>
    </message>
    <message>
        <source>Толщина намотки</source>
        <translation>Winding thickness</translation>
    </message>
    <message>
        <source>Общая толщина слоев намотки</source>
        <translation>Total winding thickness</translation>
    </message>
    <message>
        <source>R1 - Сопротивление трансформатора</source>
        <translation>R1 - transformer resistance</translation>
    </message>
    <message>
        <source>R2 - Сопротивление дросселя</source>
        <translation>R2 - choke resistance</translation>
    </message>
    <message>
        <source>R = R1 + R2 + R3 - Суммарное актив. сопр.</source>
        <translation>R = R1 + R2 + R3 - total resistance</translation>
    </message>
    <message>
        <source>Границы диапазона должны быть числами</source>
        <translation>The range limits must be numbers</translation>
    </message>
    <message>
        <source>Число точек должно быть от 2 до 10000</source>
        <translation>The number of points must be from 2 to 10000</translation>
    </message>
    <message>
        <source>Начало диапазона должно быть меньше конца</source>
        <translation>The range must start below its end</translation>
    </message>
    <message>
        <source>На логарифмической шкале границы должны быть больше нуля</source>
        <translation>On a logarithmic scale the limits must be above zero</translation>
    </message>
    <message>
        <source> (задано)</source>
        <translation> (requested)</translation>
    </message>
    <message>
        <source> (принято)</source>
        <translation> (applied)</translation>
    </message>
    <message>
        <source>Проверка исходных данных</source>
        <translation>Input check</translation>
    </message>
    <message>
        <source>расчёт неприменим</source>
        <translation>the calculation does not apply</translation>
    </message>
    <message>
        <source>Uo, В</source>
        <translation>Uo, V</translation>
    </message>
    <message>
        <source>Пульсации от пика до пика при I1 = 0, мВ</source>
        <translation>Peak-to-peak ripple at I1 = 0, mV</translation>
    </message>
    <message>
        <source>Пульсации, эффективное значение, мВ</source>
        <translation>Ripple, RMS value, mV</translation>
    </message>
    <message>
        <source>Bo, Тл</source>
        <translation>Bo, T</translation>
    </message>
    <message>
        <source>Bmax, Тл</source>
        <translation>Bmax, T</translation>
    </message>
    <message>
        <source>Bmin, Тл</source>
        <translation>Bmin, T</translation>
    </message>
    <message>
        <source>Амплитуда Uo на f = %1 Гц, В</source>
        <translation>Uo amplitude at f = %1 Hz, V</translation>
    </message>
    <message>
        <source>Отсечка тока дросселя</source>
        <translation>Choke current cut-off</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>да: %1</source>
        <translation>yes: %1</translation>
    </message>
    <message>
        <source>да: %1, %2</source>
        <translation>yes: %1, %2</translation>
    </message>
    <message>
        <source>при токе покоя</source>
        <translation>at the quiescent current</translation>
    </message>
    <message>
        <source>с гармоникой</source>
        <translation>with the harmonic</translation>
    </message>
    <message>
        <source>совпадает</source>
        <translation>agrees</translation>
    </message>
    <message>
        <source>расходится</source>
        <translation>disagrees</translation>
    </message>
    <message>
        <source>Переходный процесс при включении</source>
        <translation>Switch-on transient</translation>
    </message>
    <message>
        <source>апериодический</source>
        <translation>overdamped</translation>
    </message>
    <message>
        <source>нерезонансный</source>
        <translation>no resonant peak</translation>
    </message>
    <message>
        <source>резонансный</source>
        <translation>resonant peak</translation>
    </message>
    <message>
        <source>выброс Uo на %1 %</source>
        <translation>Uo overshoots by %1 %</translation>
    </message>
    <message>
        <source>без выброса</source>
        <translation>no overshoot</translation>
    </message>
    <message>
        <source>Наибольшее Uo после включения, В</source>
        <translation>Highest Uo after switch-on, V</translation>
    </message>
    <message>
        <source>%1 при t = %2 с</source>
        <translation>%1 at t = %2 s</translation>
    </message>
    <message>
        <source>Бросок тока вентиля при включении, мА</source>
        <translation>Valve switch-on surge, mA</translation>
    </message>
    <message>
        <source>Ток вентиля пиковый, мА</source>
        <translation>Valve current, peak, mA</translation>
    </message>
    <message>
        <source>Ток вентиля действующий, мА</source>
        <translation>Valve current, RMS, mA</translation>
    </message>
    <message>
        <source>Наименьший ток дросселя (ток покоя), мА</source>
        <translation>Lowest choke current (quiescent), mA</translation>
    </message>
    <message>
        <source>Наименьший ток дросселя (с гармоникой), мА</source>
        <translation>Lowest choke current (with the harmonic), mA</translation>
    </message>
    <message>
        <source>%1 (выброс при t = %2 с)</source>
        <translation>%1 (overshoot at t = %2 s)</translation>
    </message>
    <message>
        <source>%1 (амплитуда U√2)</source>
        <translation>%1 (peak U√2)</translation>
    </message>
    <message>
        <source>%1 к рабочему Uo</source>
        <translation>%1 of the working Uo</translation>
    </message>
    <message>
        <source>Напряжение конденсатора без нагрузки, В</source>
        <translation>Capacitor voltage at no load, V</translation>
    </message>
    <message>
        <source>Без нагрузки конденсатор заряжается до %1 В, намного выше рабочего Uo: его номинальное напряжение должно быть не ниже этого.</source>
        <translation>At no load the capacitor charges to %1 V, well above the working Uo: its voltage rating must be at least that.</translation>
    </message>
    <message>
        <source>Установление (ток покоя)</source>
        <translation>Settling (quiescent)</translation>
    </message>
    <message>
        <source>Установление (с гармоникой)</source>
        <translation>Settling (with the harmonic)</translation>
    </message>
    <message>
        <source>Установление (без нагрузки)</source>
        <translation>Settling (no load)</translation>
    </message>
    <message>
        <source>за %1 с</source>
        <translation>in %1 s</translation>
    </message>
    <message>
        <source>не установился за %1 с</source>
        <translation>not settled in %1 s</translation>
    </message>
    <message>
        <source>Ток дросселя прерывается: расчётные значения здесь неприменимы, верны значения моделирования.</source>
        <translation>The choke current is cut off: the calculated values do not apply here, the simulated ones hold.</translation>
    </message>
    <message>
        <source>%1 Uo выше расчётного на %2 %.</source>
        <translation>%1 Uo is %2 % above the calculated value.</translation>
    </message>
    <message>
        <source>Прогон не установился за отведённое время: значения моделирования взяты по его последним периодам и ещё могут измениться.</source>
        <translation>The run did not settle within its time limit: the simulated values are taken from its last periods and may still change.</translation>
    </message>
    <message>
        <source>U = %1 В, R = %2 Ом, L = %3 Гн, C = %4 мкФ, сеть %5 Гц, Io = %6 мА, I1 = %7 мА на f = %8 Гц</source>
        <translation>U = %1 V, R = %2 Ω, L = %3 H, C = %4 µF, mains %5 Hz, Io = %6 mA, I1 = %7 mA at f = %8 Hz</translation>
    </message>
    <message>
        <source>Сопротивление R слишком мало: с R меньше %1 Ом решатель не может сделать шаг. Задайте сопротивление обмотки, вентиля и дросселя</source>
        <translation>R is too small: with R below %1 Ω the solver cannot take a step. Enter the resistance of the winding, the valve and the choke</translation>
    </message>
    <message>
        <source>Предел времени слишком мал: не менее %1 с, пяти периодов сети</source>
        <translation>The time limit is too short: at least %1 s, five mains periods</translation>
    </message>
    <message>
        <source>Библиотека моделирования ngspice недоступна: вероятно, она не установлена (пакет libngspice0). Подробности — в выводе ngspice</source>
        <translation>The ngspice simulation library is not available: it is probably not installed (package libngspice0). Details are in the ngspice output</translation>
    </message>
    <message>
        <source>ngspice аварийно остановился и будет загружен заново; вероятная причина — крайние значения данных. Подробности — в выводе ngspice</source>
        <translation>ngspice crashed and will be loaded again; the likely cause is extreme input values. Details are in the ngspice output</translation>
    </message>
    <message>
        <source>ngspice остановил прогон на t = %1 с: решатель не смог сделать следующий шаг. Вероятная причина — крайние значения данных (очень малое R, очень большие U или Io, очень малые L или C). Подробности — в выводе ngspice</source>
        <translation>ngspice stopped the run at t = %1 s: the solver could not take its next step. The likely cause is extreme input values (a very small R, a very large U or Io, a very small L or C). Details are in the ngspice output</translation>
    </message>
    <message>
        <source>Падение напряжения на вентиле и его ток должны быть положительными</source>
        <translation>The rectifier&apos;s voltage drop and its current must be positive</translation>
    </message>
    <message>
        <source>Параметры модели диода недопустимы</source>
        <translation>The diode model&apos;s parameters are not valid</translation>
    </message>
    <message>
        <source>Сопротивление выпрямителя R3 должно лежать между 0 и R</source>
        <translation>The rectifier resistance R3 must lie between 0 and R</translation>
    </message>
    <message>
        <source>Сопротивление и индуктивность рассеяния полуобмотки должны быть конечными и неотрицательными</source>
        <translation>The half-winding resistance and leakage inductance must be finite and non-negative</translation>
    </message>
    <message>
        <source>Сопротивление трансформатора R1 по окну дросселя должно лежать между 0 и R (вместе с R3, если его заменяет модель выпрямителя)</source>
        <translation>The transformer resistance R1 from the choke window must lie between 0 and R (together with R3 when the rectifier model replaces it)</translation>
    </message>
    <message>
        <source>Частота гармоники тока слишком высока для моделирования: не более %1 Гц</source>
        <translation>The current harmonic&apos;s frequency is too high to simulate: at most %1 Hz</translation>
    </message>
    <message>
        <source>закончен за %1 с: напряжение уже известно</source>
        <translation>ended after %1 s: the voltage is known</translation>
    </message>
    <message>
        <source> (половина обмотки)</source>
        <translation> (half-winding)</translation>
    </message>
    <message>
        <source>: Io</source>
        <translation>: Io</translation>
    </message>
    <message>
        <source> (сопротивление обмотки)</source>
        <translation> (winding resistance)</translation>
    </message>
    <message>
        <source> (ЭПС)</source>
        <translation> (ESR)</translation>
    </message>
    <message>
        <source>Постоянное напряжение узла</source>
        <translation>DC voltage of the node</translation>
    </message>
    <message>
        <source>Пульсации узла от пика до пика</source>
        <translation>Peak-to-peak ripple of the node</translation>
    </message>
    <message>
        <source>Эффективное значение пульсаций</source>
        <translation>RMS ripple</translation>
    </message>
    <message>
        <source>|Z| наиб.</source>
        <translation>|Z| peak</translation>
    </message>
    <message>
        <source>Наибольшее выходное сопротивление узла</source>
        <translation>Highest output impedance of the node</translation>
    </message>
    <message>
        <source>f |Z| наиб.</source>
        <translation>f |Z| peak</translation>
    </message>
    <message>
        <source>Частота наибольшего выходного сопротивления</source>
        <translation>Frequency of the highest output impedance</translation>
    </message>
    <message>
        <source>Размах от гармоники тока нагрузки</source>
        <translation>Swing from the load current&apos;s harmonic</translation>
    </message>
    <message>
        <source>U наиб.</source>
        <translation>U max</translation>
    </message>
    <message>
        <source>Наибольшее напряжение узла</source>
        <translation>Highest voltage of the node</translation>
    </message>
    <message>
        <source>Постоянный ток элемента</source>
        <translation>DC current of the element</translation>
    </message>
    <message>
        <source>Эффективный ток пульсаций элемента</source>
        <translation>RMS ripple current of the element</translation>
    </message>
    <message>
        <source>I наиб.</source>
        <translation>I max</translation>
    </message>
    <message>
        <source>Наибольший ток элемента</source>
        <translation>Peak current of the element</translation>
    </message>
    <message>
        <source>Мощность, рассеиваемая в элементе</source>
        <translation>Power dissipated in the element</translation>
    </message>
    <message>
        <source>Вт</source>
        <translation>W</translation>
    </message>
    <message>
        <source>L/Lкр</source>
        <translation>L/Lcrit</translation>
    </message>
    <message>
        <source>Запас по критической индуктивности первого дросселя</source>
        <translation>Margin of the first choke over its critical inductance</translation>
    </message>
    <message>
        <source>Lкр</source>
        <translation>Lcrit</translation>
    </message>
    <message>
        <source>Критическая индуктивность первого дросселя</source>
        <translation>Critical inductance of the first choke</translation>
    </message>
    <message>
        <source>Ia наиб.</source>
        <translation>Ia max</translation>
    </message>
    <message>
        <source>Наибольший ток анода</source>
        <translation>Peak anode current</translation>
    </message>
    <message>
        <source>Ia эфф.</source>
        <translation>Ia RMS</translation>
    </message>
    <message>
        <source>Эффективный ток анода</source>
        <translation>RMS anode current</translation>
    </message>
    <message>
        <source>S тр-ра</source>
        <translation>S transf.</translation>
    </message>
    <message>
        <source>Полная мощность трансформатора</source>
        <translation>Apparent power of the transformer</translation>
    </message>
    <message>
        <source>ВА</source>
        <translation>VA</translation>
    </message>
    <message>
        <source>Не удалось запустить программу моделирования %1: %2</source>
        <translation>Could not start the simulation program %1: %2</translation>
    </message>
    <message>
        <source>Процесс моделирования аварийно завершился (сигнал %1); остальные прогоны идут</source>
        <translation>A simulation process crashed (signal %1); the other runs go on</translation>
    </message>
    <message>
        <source>Процесс моделирования завершился с кодом %1, не ответив; остальные прогоны идут</source>
        <translation>A simulation process exited with code %1 without answering; the other runs go on</translation>
    </message>
    <message>
        <source>Процесс моделирования не ответил за %1 с и был остановлен</source>
        <translation>A simulation process gave no answer within %1 s and was stopped</translation>
    </message>
    <message>
        <source>Процесс моделирования ответил неразборчиво и был остановлен</source>
        <translation>A simulation process gave an answer that could not be read and was stopped</translation>
    </message>
</context>
<context>
    <name>DesignReport</name>
    <message>
        <source>Отчёт о расчёте: %1</source>
        <translation>Design report: %1</translation>
    </message>
    <message>
        <source>Не удалось записать отчёт в файл «%1».</source>
        <translation>Could not write the report to the file “%1”.</translation>
    </message>
    <message>
        <source>kivet, версия %1; %2</source>
        <translation>kivet, version %1; %2</translation>
    </message>
    <message>
        <source>Конструктивный расчёт дросселя</source>
        <translation>Choke design</translation>
    </message>
    <message>
        <source>Выходное сопротивление</source>
        <translation>Output impedance</translation>
    </message>
    <message>
        <source>Графики зависимостей</source>
        <translation>Design curves</translation>
    </message>
    <message>
        <source>Моделирование</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>Элемент</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>Допустимое значение</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Введено</source>
        <translation>Entered</translation>
    </message>
    <message>
        <source>Не удалось напечатать отчёт на «%1».</source>
        <translation>Could not print the report on “%1”.</translation>
    </message>
    <message>
        <source>U — действующее напряжение полуобмотки</source>
        <translation>U — RMS voltage of each half-winding</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>f — частота сети</source>
        <translation>f — mains frequency</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>R — сумма активных сопротивлений</source>
        <translation>R — total series resistance</translation>
    </message>
    <message>
        <source>Ом</source>
        <translation>Ω</translation>
    </message>
    <message>
        <source>L — индуктивность дросселя</source>
        <translation>L — choke inductance</translation>
    </message>
    <message>
        <source>Гн</source>
        <translation>H</translation>
    </message>
    <message>
        <source>C — ёмкость фильтра</source>
        <translation>C — filter capacitance</translation>
    </message>
    <message>
        <source>мкФ</source>
        <translation>µF</translation>
    </message>
    <message>
        <source>Io — полный ток покоя</source>
        <translation>Io — total quiescent current</translation>
    </message>
    <message>
        <source>мА</source>
        <translation>mA</translation>
    </message>
    <message>
        <source>I1 — амплитуда гармоники тока</source>
        <translation>I1 — amplitude of the current harmonic</translation>
    </message>
    <message>
        <source>N — число витков дросселя</source>
        <translation>N — turns of the choke</translation>
    </message>
    <message>
        <source>S — сечение сердечника дросселя</source>
        <translation>S — core cross-section of the choke</translation>
    </message>
    <message>
        <source>см²</source>
        <translation>cm²</translation>
    </message>
    <message>
        <source>Uo — постоянная составляющая выходного напряжения</source>
        <translation>Uo — DC output voltage</translation>
    </message>
    <message>
        <source>Пульсации выходного напряжения от пика до пика (I1 = 0)</source>
        <translation>Output ripple, peak to peak (I1 = 0)</translation>
    </message>
    <message>
        <source>мВ</source>
        <translation>mV</translation>
    </message>
    <message>
        <source>Пульсации, действующее значение</source>
        <translation>Output ripple, RMS</translation>
    </message>
    <message>
        <source>Bo — индукция постоянного подмагничивания</source>
        <translation>Bo — DC bias flux density</translation>
    </message>
    <message>
        <source>Тл</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Наиболее опасная частота</source>
        <translation>Worst-case load frequency</translation>
    </message>
    <message>
        <source>Bmax — индукция на опасной частоте</source>
        <translation>Bmax — flux density at the worst-case frequency</translation>
    </message>
    <message>
        <source>Bmin — индукция на опасной частоте</source>
        <translation>Bmin — flux density at the worst-case frequency</translation>
    </message>
    <message>
        <source>Lmin — наименьшая индуктивность (L &gt; Lmin)</source>
        <translation>Lmin — least inductance (L &gt; Lmin)</translation>
    </message>
    <message>
        <source>Характер переходных процессов</source>
        <translation>Transient response</translation>
    </message>
    <message>
        <source>Проверка исходных данных</source>
        <translation>Input check</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>выполнено</source>
        <translation>passed</translation>
    </message>
    <message>
        <source>не выполнено</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>Исходные данные</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Ток дросселя без отсечки: K = Io − H·I1 &gt; 0</source>
        <translation>Choke current without cut-off: K = Io − H·I1 &gt; 0</translation>
    </message>
    <message>
        <source>K = %1 мА</source>
        <translation>K = %1 mA</translation>
    </message>
    <message>
        <source>Индуктивный характер нагрузки: L &gt; Lmin</source>
        <translation>Inductive load: L &gt; Lmin</translation>
    </message>
    <message>
        <source>L = %1 Гн, Lmin = %2 Гн</source>
        <translation>L = %1 H, Lmin = %2 H</translation>
    </message>
    <message>
        <source>к сведению</source>
        <translation>for information</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 при допустимом %2</source>
        <translation>%1 against a rating of %2</translation>
    </message>
    <message>
        <source>Допустимые значения деталей</source>
        <translation>Part ratings</translation>
    </message>
    <message>
        <source>не введены</source>
        <translation>not entered</translation>
    </message>
    <message>
        <source>не проверялось</source>
        <translation>not checked</translation>
    </message>
    <message>
        <source>Моделирование: ток дросселя без отсечки</source>
        <translation>Simulation: choke current without cut-off</translation>
    </message>
    <message>
        <source>не прерывается</source>
        <translation>does not stop</translation>
    </message>
    <message>
        <source>не выполнялось</source>
        <translation>not run</translation>
    </message>
    <message>
        <source>Итоги проверок</source>
        <translation>Summary of checks</translation>
    </message>
    <message>
        <source>Итог: все проверки пройдены.</source>
        <translation>Result: every check passed.</translation>
    </message>
    <message>
        <source>Итог: не пройдено проверок: %1.</source>
        <translation>Result: checks failed: %1.</translation>
    </message>
    <message>
        <source>Проверка</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Найдено</source>
        <translation>Found</translation>
    </message>
    <message>
        <source>Запас</source>
        <translation>Margin</translation>
    </message>
    <message>
        <source>Вывод</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>Схема и исходные данные</source>
        <translation>Schematic and inputs</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Единица</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Результаты расчёта</source>
        <translation>Calculated results</translation>
    </message>
    <message>
        <source>вакуумный диод, I = K·V^1.5 на анод, K по точке %1 В при %2 мА (K = %3 А/В^1.5)</source>
        <translation>vacuum diode, I = K·V^1.5 per anode, K through %1 V at %2 mA (K = %3 A/V^1.5)</translation>
    </message>
    <message>
        <source>кремниевый диод (SPICE: IS = %1 А, N = %2, RS = %3 Ом)</source>
        <translation>silicon diode (SPICE: IS = %1 A, N = %2, RS = %3 Ω)</translation>
    </message>
    <message>
        <source>идеальный диод, всё R последовательно (как в расчёте)</source>
        <translation>ideal diode, all of R in series (as the calculation assumes)</translation>
    </message>
    <message>
        <source>Выпрямитель и модели</source>
        <translation>Rectifier and models</translation>
    </message>
    <message>
        <source>Выпрямитель: двухполупериодный со средней точкой трансформатора; вентиль: %1.</source>
        <translation>Rectifier: full-wave, centre-tapped transformer; rectifier part: %1.</translation>
    </message>
    <message>
        <source>не выбран из справочника</source>
        <translation>none chosen from the presets</translation>
    </message>
    <message>
        <source>Модель вентиля в моделировании: %1.</source>
        <translation>Rectifier model in the simulation: %1.</translation>
    </message>
    <message>
        <source>Сопротивление полуобмотки в моделировании: %1 Ом.</source>
        <translation>Half-winding resistance in the simulation: %1 Ω.</translation>
    </message>
    <message>
        <source>Индуктивность рассеяния полуобмотки: %1 мГн.</source>
        <translation>Leakage inductance of each half-winding: %1 mH.</translation>
    </message>
    <message>
        <source>Допущения</source>
        <translation>Assumptions</translation>
    </message>
    <message>
        <source>Сеть: %1 В, %2 Гц; полуобмотка трансформатора: %3 В действующих.</source>
        <translation>Mains: %1 V, %2 Hz; each half-winding of the transformer: %3 V RMS.</translation>
    </message>
    <message>
        <source>Расчёт: идеальный двухполупериодный выпрямитель с Г-образным LC-фильтром (дроссель на входе), всё активное сопротивление R последовательно с дросселем; нагрузка — ток покоя Io и гармоника I1 на наиболее опасной частоте. Расчёт относится только к этой схеме из одного звена.</source>
        <translation>Calculation: an ideal full-wave rectifier with an L-C filter (choke input), all of the resistance R in series with the choke; the load draws the quiescent current Io and the harmonic I1 at the worst-case frequency. The calculation applies to this single-section circuit only.</translation>
    </message>
    <message>
        <source>Моделирование (ngspice): %1; прогоны: %2.</source>
        <translation>Simulation (ngspice): %1; runs: %2.</translation>
    </message>
    <message>
        <source>Моделирование не выполнялось: в отчёте только расчёт.</source>
        <translation>No simulation was run: the report holds the calculation only.</translation>
    </message>
    <message>
        <source>Нагрузки деталей: по формулам идеального выпрямителя и по моделированию с выбранной моделью вентиля.</source>
        <translation>Part stresses: from the formulas of the ideal rectifier and from a simulation with the chosen rectifier model.</translation>
    </message>
    <message>
        <source>Нагрузки деталей: по формулам идеального выпрямителя.</source>
        <translation>Part stresses: from the formulas of the ideal rectifier.</translation>
    </message>
    <message>
        <source>при токе покоя</source>
        <translation>at the quiescent current</translation>
    </message>
    <message>
        <source>с гармоникой %1 Гц</source>
        <translation>with the harmonic at %1 Hz</translation>
    </message>
    <message>
        <source>без нагрузки</source>
        <translation>at no load</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Модуль выходного сопротивления |Z|, Ом, от частоты f, Гц, 1…100 Гц, логарифмическая шкала; наибольшее |Z| = %1 Ом.</source>
        <translation>Magnitude of the output impedance |Z|, Ω, against the frequency f, Hz, 1…100 Hz on a logarithmic scale; the largest |Z| = %1 Ω.</translation>
    </message>
    <message>
        <source>%1 от %2</source>
        <translation>%1 against %2</translation>
    </message>
    <message>
        <source>Только моделирование</source>
        <translation>Simulation only</translation>
    </message>
    <message>
        <source>Расчёт</source>
        <translation>Calculated</translation>
    </message>
    <message>
        <source>Разница</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Выходное напряжение от включения, %1</source>
        <translation>Output voltage from switch-on, %1</translation>
    </message>
    <message>
        <source>t, с</source>
        <translation>t, s</translation>
    </message>
    <message>
        <source>Uo, В</source>
        <translation>Uo, V</translation>
    </message>
    <message>
        <source>Ток дросселя от включения, %1</source>
        <translation>Choke current from switch-on, %1</translation>
    </message>
    <message>
        <source>Ток дросселя, мА</source>
        <translation>Choke current, mA</translation>
    </message>
    <message>
        <source>Элементы и их допустимые значения</source>
        <translation>Parts and their ratings</translation>
    </message>
    <message>
        <source>%1 — %2: %3</source>
        <translation>%1 — %2: %3</translation>
    </message>
    <message>
        <source>неверно введено</source>
        <translation>invalid entry</translation>
    </message>
    <message>
        <source>По</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Нагрузка</source>
        <translation>Stress</translation>
    </message>
    <message>
        <source>Допустимо</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Запас, %</source>
        <translation>Margin, %</translation>
    </message>
    <message>
        <source>Оценка</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>Uo по расчёту (всё R последовательно): %1 В.</source>
        <translation>Uo calculated (all of R in series): %1 V.</translation>
    </message>
    <message>
        <source>Фон на выходе усилителя</source>
        <translation>Hum at the amplifier&apos;s output</translation>
    </message>
    <message>
        <source>Не рассчитан: не введены выходная мощность усилителя, сопротивление нагрузки и подавление пульсаций каскадами.</source>
        <translation>Not computed: the amplifier&apos;s rated power, its load impedance and the stages&apos; ripple rejections are not entered.</translation>
    </message>
    <message>
        <source>Усилитель: %1 Вт на %2 Ом; гармоники пульсаций и узлы складываются по мощности.</source>
        <translation>Amplifier: %1 W into %2 Ω; ripple harmonics and nodes are added by power.</translation>
    </message>
    <message>
        <source>преобладает</source>
        <translation>dominant</translation>
    </message>
    <message>
        <source>Всего</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Узел</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Подавление, дБ</source>
        <translation>Rejection, dB</translation>
    </message>
    <message>
        <source>Фон, мВ RMS</source>
        <translation>Hum, mV RMS</translation>
    </message>
    <message>
        <source>дБ к номинальной</source>
        <translation>dB re rated</translation>
    </message>
    <message>
        <source>Доля</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Фон в сумме: %1 мВ RMS; преобладает узел %2.</source>
        <translation>Total hum: %1 mV RMS; node %2 dominates.</translation>
    </message>
    <message>
        <source>Напряжение сети −15 %, −10 %, номинал, +10 %</source>
        <translation>Mains at −15 %, −10 %, nominal, +10 %</translation>
    </message>
    <message>
        <source>Полосы сети по EN 50160: ±10 % — обычная, +10/−15 % — широкая. Каждый угол — оценка той же схемы с изменённым напряжением обмотки.</source>
        <translation>Mains bands of EN 50160: ±10 % the usual one, +10/−15 % the wide one. Each corner is the estimate of the same circuit with the winding voltage scaled.</translation>
    </message>
    <message>
        <source>Узел, Uo, В</source>
        <translation>Node, Uo, V</translation>
    </message>
    <message>
        <source>Нагрузки в худшем углу</source>
        <translation>Stresses at their worst corner</translation>
    </message>
    <message>
        <source>Угол</source>
        <translation>Corner</translation>
    </message>
    <message>
        <source>Наименьшие напряжения узлов не заданы.</source>
        <translation>No node&apos;s lowest voltage is given.</translation>
    </message>
    <message>
        <source>Не ниже, В</source>
        <translation>At least, V</translation>
    </message>
    <message>
        <source>Допуски деталей (Монте-Карло)</source>
        <translation>Part tolerances (Monte Carlo)</translation>
    </message>
    <message>
        <source>Не рассчитаны: допуски, число испытаний или начальное число введены неверно, либо схема не рассчитывается.</source>
        <translation>Not computed: a tolerance, the number of samples or the seed is invalid, or the circuit cannot be computed.</translation>
    </message>
    <message>
        <source>Допуски: электролитические конденсаторы ±%1 %, плёночные ±%2 %, резисторы ±%3 %, дроссели ±%4 %, сеть ±%5 %; распределение равномерное в пределах допуска. Испытаний: %6, начальное число %7.</source>
        <translation>Tolerances: electrolytic capacitors ±%1 %, film ±%2 %, resistors ±%3 %, chokes ±%4 %, mains ±%5 %; values drawn uniformly within the tolerance. Samples: %6, seed %7.</translation>
    </message>
    <message>
        <source>Выход годных: %1 % (рассчитано %2, не рассчитано %3); годен образец, у которого все нагрузки в допустимых значениях и все узлы не ниже заданных напряжений.</source>
        <translation>Yield: %1 % (%2 computed, %3 failed); a sample passes when every stress is within its rating and every node at or above its target.</translation>
    </message>
    <message>
        <source>Uo среднее, В</source>
        <translation>Uo mean, V</translation>
    </message>
    <message>
        <source>Uo наим., В</source>
        <translation>Uo lowest, V</translation>
    </message>
    <message>
        <source>Uo наиб., В</source>
        <translation>Uo highest, V</translation>
    </message>
    <message>
        <source>Пульсации RMS средн., мВ</source>
        <translation>Ripple RMS mean, mV</translation>
    </message>
    <message>
        <source>Пульсации RMS наиб., мВ</source>
        <translation>Ripple RMS highest, mV</translation>
    </message>
    <message>
        <source>Распределение постоянного напряжения узлов</source>
        <translation>Distribution of the nodes&apos; DC voltages</translation>
    </message>
    <message>
        <source>Отклонение Uo от номинала, %</source>
        <translation>Deviation of Uo from nominal, %</translation>
    </message>
    <message>
        <source>Доля испытаний, %</source>
        <translation>Share of samples, %</translation>
    </message>
    <message>
        <source>Распределение пульсаций узлов</source>
        <translation>Distribution of the nodes&apos; ripple</translation>
    </message>
    <message>
        <source>Отклонение пульсаций RMS от номинала, %</source>
        <translation>Deviation of the ripple RMS from nominal, %</translation>
    </message>
    <message>
        <source>Включение (оценка)</source>
        <translation>Switch-on (estimate)</translation>
    </message>
    <message>
        <source>Не рассчитано: времена прогрева или паузы введены неверно.</source>
        <translation>Not computed: a warm-up or off time is invalid.</translation>
    </message>
    <message>
        <source>Холодный пуск: прогрев усилителя %1 с; до того нагрузка не потребляет тока, и конденсаторы заряжаются до пика без нагрузки.</source>
        <translation>Cold start: the amplifier warms up for %1 s; until then the load draws no current and the capacitors charge to the no-load peak.</translation>
    </message>
    <message>
        <source>Конденсатор</source>
        <translation>Capacitor</translation>
    </message>
    <message>
        <source>Наибольшее напряжение, В</source>
        <translation>Highest voltage, V</translation>
    </message>
    <message>
        <source>Повторное включение горячим через %1 с: на первом конденсаторе остаётся %2 В; бросок тока через анод ограничен сверху:</source>
        <translation>Hot re-start after %1 s: %2 V remain on the first capacitor; the surge through each anode is at most:</translation>
    </message>
    <message>
        <source>ограничен лишь вентилем</source>
        <translation>limited by the valve alone</translation>
    </message>
    <message>
        <source>Анод</source>
        <translation>Anode</translation>
    </message>
    <message>
        <source>Бросок тока не более, мА</source>
        <translation>Surge at most, mA</translation>
    </message>
    <message>
        <source>Проверки блока питания</source>
        <translation>Checks of the power supply</translation>
    </message>
    <message>
        <source>Пульсации: от пика до пика и действующее значение; пик выходного сопротивления |Z| в диапазоне 1 Гц – 10 кГц и его частота; размах — I1·|Z| на частоте нагрузки.</source>
        <translation>Ripple: peak to peak and RMS; the output impedance&apos;s peak |Z| within 1 Hz – 10 kHz and its frequency; swing: I1·|Z| at the load&apos;s frequency.</translation>
    </message>
    <message>
        <source>p-p, мВ</source>
        <translation>p-p, mV</translation>
    </message>
    <message>
        <source>RMS, мВ</source>
        <translation>RMS, mV</translation>
    </message>
    <message>
        <source>Ток, мА</source>
        <translation>Current, mA</translation>
    </message>
    <message>
        <source>|Z| пик, Ом</source>
        <translation>|Z| peak, Ω</translation>
    </message>
    <message>
        <source>при, Гц</source>
        <translation>at, Hz</translation>
    </message>
    <message>
        <source>Размах, В</source>
        <translation>Swing, V</translation>
    </message>
    <message>
        <source>Критическая индуктивность первого дросселя: %1 Гн; запас L / Lкр = %2 (оценка).</source>
        <translation>The first choke&apos;s critical inductance: %1 H; margin L / Lcrit = %2 (estimate).</translation>
    </message>
    <message>
        <source>Резонанс звена %1 — %2: %3 Гц (оценка).</source>
        <translation>Resonance of the section %1 — %2: %3 Hz (estimate).</translation>
    </message>
    <message>
        <source>Нагрузки элементов блока питания (оценка)</source>
        <translation>Stresses of the supply&apos;s parts (estimate)</translation>
    </message>
    <message>
        <source>мостовой на одной обмотке</source>
        <translation>bridge on one winding</translation>
    </message>
    <message>
        <source>однополупериодный</source>
        <translation>half wave</translation>
    </message>
    <message>
        <source>двухполупериодный со средней точкой трансформатора</source>
        <translation>full wave, centre-tapped transformer</translation>
    </message>
    <message>
        <source>Выпрямитель и допущения блока питания</source>
        <translation>The supply&apos;s rectifier and assumptions</translation>
    </message>
    <message>
        <source>Выпрямитель: %1; вентиль: %2.</source>
        <translation>Rectifier: %1; rectifier part: %2.</translation>
    </message>
    <message>
        <source>введён вручную</source>
        <translation>typed in</translation>
    </message>
    <message>
        <source>Модель вентиля: %1.</source>
        <translation>Rectifier model: %1.</translation>
    </message>
    <message>
        <source>Сопротивление в цепи каждого анода: %1 Ом.</source>
        <translation>Resistance in series with each anode: %1 Ω.</translation>
    </message>
    <message>
        <source>Сеть: %1 Гц; обмотка: %2 В действующих, сопротивление %3 Ом, индуктивность рассеяния %4 мГн.</source>
        <translation>Mains: %1 Hz; winding: %2 V RMS, resistance %3 Ω, leakage inductance %4 mH.</translation>
    </message>
    <message>
        <source>Оценка: ёмкостный вход, решение по углу отсечки выпрямителя с пиковым зарядом; пульсации 2f и её гармоник ослабляются звено за звеном по комплексным сопротивлениям. Моделирование подтверждает оценку.</source>
        <translation>Estimate: capacitor input, solved by the peak-charging rectifier&apos;s conduction angle; the ripple at 2f and its harmonics is attenuated section by section with complex impedances. The simulation confirms the estimate.</translation>
    </message>
    <message>
        <source>Оценка: дроссельный вход, среднее выпрямленной синусоиды при непрерывном токе дросселя; пульсации 2f и её гармоник ослабляются звено за звеном по комплексным сопротивлениям. Моделирование подтверждает оценку.</source>
        <translation>Estimate: choke input, the rectified sine&apos;s average while the choke&apos;s current never stops; the ripple at 2f and its harmonics is attenuated section by section with complex impedances. The simulation confirms the estimate.</translation>
    </message>
    <message>
        <source>Токи нагрузок: постоянные, гармоника I1 на частоте нагрузки; напряжения конденсаторов — пиковые без нагрузки.</source>
        <translation>Loads: steady currents, the harmonic I1 at the load&apos;s frequency; capacitor voltages are the no-load peaks.</translation>
    </message>
    <message>
        <source>Блок питания (по главному окну)</source>
        <translation>Power supply (following the main window)</translation>
    </message>
    <message>
        <source>Блок питания</source>
        <translation>Power supply</translation>
    </message>
    <message>
        <source>Все величины этой страницы — оценка расчётом по цепочке; моделирование её подтверждает.</source>
        <translation>Every figure on this page is the chain&apos;s estimate; the simulation confirms it.</translation>
    </message>
    <message>
        <source>Узлы (оценка)</source>
        <translation>Nodes (estimate)</translation>
    </message>
    <message>
        <source>Моделирование блока питания</source>
        <translation>Simulation of the power supply</translation>
    </message>
    <message>
        <source>Напряжения узлов от включения, %1</source>
        <translation>Node voltages from switch-on, %1</translation>
    </message>
    <message>
        <source>U, В</source>
        <translation>U, V</translation>
    </message>
    <message>
        <source>(не введено)</source>
        <translation>(not given)</translation>
    </message>
    <message>
        <source>«%1» — не число</source>
        <translation>“%1” is not a number</translation>
    </message>
    <message>
        <source>дроссель</source>
        <translation>choke</translation>
    </message>
    <message>
        <source>резистор или дроссель</source>
        <translation>resistor or choke</translation>
    </message>
    <message>
        <source>резистор</source>
        <translation>resistor</translation>
    </message>
    <message>
        <source>дроссельный</source>
        <translation>choke</translation>
    </message>
    <message>
        <source>ёмкостный или дроссельный</source>
        <translation>capacitor or choke</translation>
    </message>
    <message>
        <source>ёмкостный</source>
        <translation>capacitor</translation>
    </message>
    <message>
        <source>дроссели L·I²</source>
        <translation>chokes L·I²</translation>
    </message>
    <message>
        <source>мощность трансформатора</source>
        <translation>transformer power</translation>
    </message>
    <message>
        <source>число элементов</source>
        <translation>number of parts</translation>
    </message>
    <message>
        <source>энергия конденсаторов ½·C·U²</source>
        <translation>capacitor energy ½·C·V²</translation>
    </message>
    <message>
        <source>%1 Гн·А²</source>
        <translation>%1 H·A²</translation>
    </message>
    <message>
        <source>%1 В·А</source>
        <translation>%1 VA</translation>
    </message>
    <message>
        <source>%1 Дж</source>
        <translation>%1 J</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>без имени</source>
        <translation>unnamed</translation>
    </message>
    <message>
        <source>напряжение</source>
        <translation>voltage</translation>
    </message>
    <message>
        <source>допуск</source>
        <translation>tolerance</translation>
    </message>
    <message>
        <source>ток</source>
        <translation>current</translation>
    </message>
    <message>
        <source>пульсации</source>
        <translation>ripple</translation>
    </message>
    <message>
        <source>фон</source>
        <translation>hum</translation>
    </message>
    <message>
        <source>подавление</source>
        <translation>rejection</translation>
    </message>
    <message>
        <source>частоты нагрузки от</source>
        <translation>load frequencies from</translation>
    </message>
    <message>
        <source>частоты нагрузки до</source>
        <translation>load frequencies to</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <translation>%1, %2: %3</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>Узлы от выпрямителя: напряжение с допуском при токе узла, пульсации от пика до пика (p-p), фон в громкоговорителе с подавлением каскада, частоты нагрузки, которых резонанс должен избегать, и элемент перед узлом; узел без напряжения — звено фильтра.</source>
        <translation>Nodes from the rectifier: the voltage with its tolerance at the node&apos;s current, the ripple peak to peak (p-p), the hum at the speaker with the stage&apos;s rejection, the load frequencies a resonance must keep clear of, and the element before the node; a node without a voltage is a filter section.</translation>
    </message>
    <message>
        <source>±, В</source>
        <translation>±, V</translation>
    </message>
    <message>
        <source>Ток,
мА</source>
        <translation>Current,
mA</translation>
    </message>
    <message>
        <source>p-p не
более, мВ</source>
        <translation>p-p at
most, mV</translation>
    </message>
    <message>
        <source>Фон не
более, мВ</source>
        <translation>Hum at
most, mV</translation>
    </message>
    <message>
        <source>Подавление,
дБ</source>
        <translation>Rejection,
dB</translation>
    </message>
    <message>
        <source>Вне частот,
Гц</source>
        <translation>Clear of,
Hz</translation>
    </message>
    <message>
        <source>Перед
узлом</source>
        <translation>Before
the node</translation>
    </message>
    <message>
        <source>Сеть: %1 Гц; расчёт для %2.</source>
        <translation>Mains: %1 Hz; designed for %2.</translation>
    </message>
    <message>
        <source>номинального напряжения сети</source>
        <translation>the nominal mains voltage</translation>
    </message>
    <message>
        <source>всех отклонений сети (−15 %, −10 %, +10 %)</source>
        <translation>every mains corner (−15 %, −10 %, +10 %)</translation>
    </message>
    <message>
        <source>Узлы не заданы.</source>
        <translation>No nodes are given.</translation>
    </message>
    <message>
        <source>Кенотроны: ни один не выбран.</source>
        <translation>Rectifier valves: none chosen.</translation>
    </message>
    <message>
        <source>Кенотроны: %1.</source>
        <translation>Rectifier valves: %1.</translation>
    </message>
    <message>
        <source>Вход фильтра: %1.</source>
        <translation>Filter input: %1.</translation>
    </message>
    <message>
        <source>Конденсаторы: ряд %1 от %2 до %3 мкФ; рабочие напряжения %4 В.</source>
        <translation>Capacitors: series %1 from %2 to %3 µF; voltage ratings %4 V.</translation>
    </message>
    <message>
        <source>Резисторы: ряд %1 от %2 до %3 Ом; мощности %4 Вт.</source>
        <translation>Resistors: series %1 from %2 to %3 Ω; power ratings %4 W.</translation>
    </message>
    <message>
        <source>из списка — нет</source>
        <translation>none from the list</translation>
    </message>
    <message>
        <source>Дроссели: %1; на заказ: ряд %2 от %3 до %4 Гн, %5 Ом/Гн.</source>
        <translation>Chokes: %1; wound to order: series %2 from %3 to %4 H, %5 Ω/H.</translation>
    </message>
    <message>
        <source>Дроссели: %1; на заказ — нет.</source>
        <translation>Chokes: %1; none wound to order.</translation>
    </message>
    <message>
        <source>Трансформаторы: %1; на заказ: половина обмотки от %2 до %3 В через %4 В, сопротивление половины %5 Ом.</source>
        <translation>Transformers: %1; wound to order: each half-winding from %2 to %3 V in steps of %4 V, %5 Ω each half.</translation>
    </message>
    <message>
        <source>Трансформаторы: %1; на заказ — нет.</source>
        <translation>Transformers: %1; none wound to order.</translation>
    </message>
    <message>
        <source>Запасы: каждый номинал не менее чем на %1 % выше нагрузки в худшем случае; индуктивность входного дросселя на %2 % выше критической; первая ёмкость и сопротивление в цепи анода — в пределах кенотрона.</source>
        <translation>Margins: every rating at least %1 % above its stress in the worst case; the input choke&apos;s inductance %2 % above the critical one; the first capacitance and the resistance in series with each anode within the valve&apos;s limits.</translation>
    </message>
    <message>
        <source>Наименьшее по: мера не выбрана.</source>
        <translation>Smallest by: no measure chosen.</translation>
    </message>
    <message>
        <source>Наименьшее по: %1.</source>
        <translation>Smallest by: %1.</translation>
    </message>
    <message>
        <source>на заказ, 2×%1 В</source>
        <translation>wound to order, 2×%1 V</translation>
    </message>
    <message>
        <source>%1, 2×%2 В</source>
        <translation>%1, 2×%2 V</translation>
    </message>
    <message>
        <source>дроссель %1 Гн</source>
        <translation>choke %1 H</translation>
    </message>
    <message>
        <source>конденсатор</source>
        <translation>capacitor</translation>
    </message>
    <message>
        <source>%1 Гн</source>
        <translation>%1 H</translation>
    </message>
    <message>
        <source>%1 Ом</source>
        <translation>%1 Ω</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>%1 Гн, %2 Ом</source>
        <translation>%1 H, %2 Ω</translation>
    </message>
    <message>
        <source> (%1)</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>%1 А</source>
        <translation>%1 A</translation>
    </message>
    <message>
        <source>Кенотрон: %1; трансформатор: %2, сопротивление половины обмотки %3 Ом; вход фильтра: %4.</source>
        <translation>Rectifier valve: %1; transformer: %2, %3 Ω each half-winding; filter input: %4.</translation>
    </message>
    <message>
        <source>%1 Вт</source>
        <translation>%1 W</translation>
    </message>
    <message>
        <source>Рабочее, В</source>
        <translation>Rated, V</translation>
    </message>
    <message>
        <source>Перед узлом</source>
        <translation>Before the node</translation>
    </message>
    <message>
        <source>Номинал</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>%1 ± %2</source>
        <translation>%1 ± %2</translation>
    </message>
    <message>
        <source>U и пульсации от пика до пика (p-p) — расчётом при номинальном напряжении сети; «модел.» — моделированием.</source>
        <translation>U and the ripple peak to peak (p-p) by the analysis at the nominal mains; “sim.” by the simulation.</translation>
    </message>
    <message>
        <source>Цель, В</source>
        <translation>Target, V</translation>
    </message>
    <message>
        <source>U модел., В</source>
        <translation>U sim., V</translation>
    </message>
    <message>
        <source>p-p не более, мВ</source>
        <translation>p-p at most, mV</translation>
    </message>
    <message>
        <source>p-p модел., мВ</source>
        <translation>p-p sim., mV</translation>
    </message>
    <message>
        <source>не моделировался</source>
        <translation>not simulated</translation>
    </message>
    <message>
        <source>выполнены</source>
        <translation>met</translation>
    </message>
    <message>
        <source>не выполнены</source>
        <translation>not met</translation>
    </message>
    <message>
        <source>Все требования и номиналы по расчёту: %1; по моделированию: %2.</source>
        <translation>Every target and rating by the analysis: %1; by the simulation: %2.</translation>
    </message>
    <message>
        <source>обмотка на заказ</source>
        <translation>winding to order</translation>
    </message>
    <message>
        <source>Где</source>
        <translation>Where</translation>
    </message>
    <message>
        <source>Худший случай</source>
        <translation>Worst case</translation>
    </message>
    <message>
        <source>Граница</source>
        <translation>Bound</translation>
    </message>
    <message>
        <source>Нужен, %</source>
        <translation>Needed, %</translation>
    </message>
    <message>
        <source>Вариант %1 — применён к блоку питания</source>
        <translation>Candidate %1 — applied to the power supply</translation>
    </message>
    <message>
        <source>Лучший вариант (%1) — к блоку питания не применён</source>
        <translation>The best candidate (%1) — not applied to the power supply</translation>
    </message>
    <message>
        <source>Мера: %1 — %2.</source>
        <translation>Measure: %1 — %2.</translation>
    </message>
    <message>
        <source>Узлы варианта</source>
        <translation>The candidate&apos;s nodes</translation>
    </message>
    <message>
        <source>Проверки варианта и их запасы</source>
        <translation>The candidate&apos;s checks and their margins</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>Другие варианты</source>
        <translation>Other candidates</translation>
    </message>
    <message>
        <source>По местам в поиске. Расчёт, модел.: выполняет ли вариант все требования и номиналы по расчёту и по моделированию («—» — не моделировался).</source>
        <translation>By their rank in the search. Calculated, sim.: whether the candidate meets every target and rating by the calculation and by the simulation (“—”: not simulated).</translation>
    </message>
    <message>
        <source>№. Трансформатор</source>
        <translation>No. Transformer</translation>
    </message>
    <message>
        <source>Кенотрон</source>
        <translation>Valve</translation>
    </message>
    <message>
        <source>Вход</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>C, мкФ</source>
        <translation>C, µF</translation>
    </message>
    <message>
        <source>Между узлами</source>
        <translation>Between nodes</translation>
    </message>
    <message>
        <source>Мера</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>Модел.</source>
        <translation>Sim.</translation>
    </message>
    <message>
        <source>Результат поиска</source>
        <translation>What the search found</translation>
    </message>
    <message>
        <source>Требования изменены после поиска: варианты ниже отвечают требованиям, по которым искали (выше).</source>
        <translation>The targets were edited after the search: the candidates below answer the targets searched (above).</translation>
    </message>
    <message>
        <source>Поиск был прерван: ниже — лучшее из проверенного до того.</source>
        <translation>The search was cancelled: below is the best of what it had checked by then.</translation>
    </message>
    <message>
        <source>Проверено вариантов: %1; выполнили все требования при отборе: %2.</source>
        <translation>Candidates checked: %1; meeting every target in the screen: %2.</translation>
    </message>
    <message>
        <source>Ни один вариант не выполняет всех требований.</source>
        <translation>No candidate meets every target and rating.</translation>
    </message>
    <message>
        <source>Синтез блока питания</source>
        <translation>Power supply synthesis</translation>
    </message>
    <message>
        <source>Требования, по которым выполнен поиск:</source>
        <translation>The targets searched:</translation>
    </message>
    <message>
        <source>Требования (поиск по ним не выполнялся):</source>
        <translation>The targets (not searched yet):</translation>
    </message>
    <message>
        <source>Запас: на сколько значение лучше границы в худшем случае; нужен — запас, которого требуют цели (0 %) и номиналы; после косой черты — запас, который нашло моделирование при номинальном напряжении сети.</source>
        <translation>Margin: how much better than its bound the value is in the worst case; needed: the margin the targets (0 %) and the ratings ask for; after the slash: the margin the simulation found at the nominal mains.</translation>
    </message>
    <message>
        <source>%1 (можно опустить)</source>
        <translation>%1 (may be left out)</translation>
    </message>
</context>
<context>
    <name>GraphDialog</name>
    <message>
        <source>Частота тока через УМЗЧ, Гц:</source>
        <translation>Load current frequency, Hz:</translation>
    </message>
    <message>
        <source>Модуль сопротивления, Ом: </source>
        <translation>Impedance |Z|, Ω: </translation>
    </message>
    <message>
        <source>График модуля выходного сопротивления БП</source>
        <translation>Output impedance |Z| of the power supply</translation>
    </message>
</context>
<context>
    <name>HelpDialog</name>
    <message>
        <source>F1 — справка</source>
        <translation>F1 — help</translation>
    </message>
</context>
<context>
    <name>KivetFile</name>
    <message>
        <source>значение «%1» записано неверно</source>
        <translation>the value “%1” is not written correctly</translation>
    </message>
    <message>
        <source>в файле нет значения «%1»</source>
        <translation>the file has no value “%1”</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>файл повреждён или обрезан — ошибка в знаке %1</source>
        <translation>the file is damaged or cut short — error at character %1</translation>
    </message>
    <message>
        <source>это не файл проекта kivet</source>
        <translation>this is not a kivet project file</translation>
    </message>
    <message>
        <source>файл записан более новой версией программы (версия формата %1, эта программа читает версию %2)</source>
        <translation>the file was written by a newer version of the program (format version %1, this program reads version %2)</translation>
    </message>
    <message>
        <source>неизвестная версия формата</source>
        <translation>unknown format version</translation>
    </message>
    <message>
        <source>в файле нет раздела «%1»</source>
        <translation>the file has no section “%1”</translation>
    </message>
    <message>
        <source>раздел «%1» записан неверно</source>
        <translation>the section “%1” is not written correctly</translation>
    </message>
    <message>
        <source>в разделе нет значения «%1»</source>
        <translation>the section has no value “%1”</translation>
    </message>
    <message>
        <source>в файле нет раздела «%1», но есть незнакомый раздел «%2» — вероятно, имя раздела повреждено</source>
        <translation>the file has no section “%1” but an unknown section “%2”: the section’s name is probably damaged</translation>
    </message>
</context>
<context>
    <name>LateWindowsText</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Окно не может быть открыто: не загружен модуль окон kivet.
%1</source>
        <translation>The window cannot be opened: kivet&apos;s window module is not loaded.
%1</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Расчет выпрямителя с Г-фильтром</source>
        <translation>Rectifier with a choke-input filter</translation>
    </message>
    <message>
        <source>Версия </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>N - число витков в дросселе</source>
        <translation>N - turns of the choke</translation>
    </message>
    <message>
        <source>R-  сумма всех акт. сопрот. Ом</source>
        <translation>R - total series resistance, Ω</translation>
    </message>
    <message>
        <source>S - Сечение сердечника кв.см.</source>
        <translation>S - core cross-section, cm²</translation>
    </message>
    <message>
        <source>U -эфф. напряжение тр-ра, В </source>
        <translation>U - transformer RMS voltage, V</translation>
    </message>
    <message>
        <source>C, мкф</source>
        <translation>C, µF</translation>
    </message>
    <message>
        <source>I1 -  Амплитуда гармоники, mA</source>
        <translation>I1 - harmonic amplitude, mA</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Io - Полный ток покоя, mA</source>
        <translation>Io - quiescent current, mA</translation>
    </message>
    <message>
        <source>Входные данные</source>
        <translation>Input data</translation>
    </message>
    <message>
        <source>Электромагнитные параметры</source>
        <translation>Electromagnetic parameters</translation>
    </message>
    <message>
        <source> L, Гн</source>
        <translation> L, H</translation>
    </message>
    <message>
        <source>Bmax, Тл=</source>
        <translation>Bmax, T =</translation>
    </message>
    <message>
        <source>Bmin, Тл=</source>
        <translation>Bmin, T =</translation>
    </message>
    <message>
        <source>Частота сети, Гц</source>
        <translation>Mains frequency, Hz</translation>
    </message>
    <message>
        <source>Критерий индуктивного характера нагрузки:     L&gt; Lmin =</source>
        <translation>Critical inductance criterion:     L &gt; Lmin =</translation>
    </message>
    <message>
        <source>Bo - Индукция постоянного подмагничивания , Тл =</source>
        <translation>Bo - DC bias flux density, T =</translation>
    </message>
    <message>
        <source>Переменное потребление тока в УМЗЧ</source>
        <translation>Varying current drawn by the amplifier</translation>
    </message>
    <message>
        <source>Наиболее опасная частота  f =</source>
        <translation>Worst-case load frequency  f =</translation>
    </message>
    <message>
        <source>Индукция в дросселе на наиболее опасной частоте:</source>
        <translation>Choke flux density at the worst-case frequency:</translation>
    </message>
    <message>
        <source>Характер переходных процессов</source>
        <translation>Transient response</translation>
    </message>
    <message>
        <source>Гн</source>
        <translation>H</translation>
    </message>
    <message>
        <source> Uo - Пост. составл. напряжения, В</source>
        <translation> Uo - DC output voltage, V</translation>
    </message>
    <message>
        <source>f - частота гармоники тока</source>
        <translation>f - frequency of the current harmonic</translation>
    </message>
    <message>
        <source>Конструктивный расчет</source>
        <translation>Choke design</translation>
    </message>
    <message>
        <source>Проверка исходных данных:</source>
        <translation>Input check:</translation>
    </message>
    <message>
        <source>Амплитуда пульсаций выходного напряжения от пика до пика (при I1=0), мВ:</source>
        <translation>Peak-to-peak ripple of the output voltage (at I1 = 0), mV:</translation>
    </message>
    <message>
        <source>Вых. сопротивление</source>
        <translation>Output impedance</translation>
    </message>
    <message>
        <source>Сохранить проект</source>
        <translation>Save project</translation>
    </message>
    <message>
        <source>Открыть проект</source>
        <translation>Open project</translation>
    </message>
    <message>
        <source>Эффект. мВ:</source>
        <translation>RMS, mV:</translation>
    </message>
    <message>
        <source>Графики зависимостей</source>
        <translation>Design curves</translation>
    </message>
    <message>
        <source>Моделирование</source>
        <translation>Simulation</translation>
    </message>
</context>
<context>
    <name>ProjectCommands</name>
    <message>
        <source>MORVA файлы (*.mrv)</source>
        <translation>MORVA files (*.mrv)</translation>
    </message>
    <message>
        <source>Сохранить проект</source>
        <translation>Save project</translation>
    </message>
    <message>
        <source>Открыть проект</source>
        <translation>Open project</translation>
    </message>
    <message>
        <source>Несохранённые изменения</source>
        <translation>Unsaved changes</translation>
    </message>
    <message>
        <source>Сохранить изменения в проекте «%1»?</source>
        <translation>Save the changes to the project “%1”?</translation>
    </message>
    <message>
        <source>Если не сохранить их, изменения будут потеряны.</source>
        <translation>If you do not save them, the changes will be lost.</translation>
    </message>
    <message>
        <source>Проекты kivet (*.kivet)</source>
        <translation>kivet projects (*.kivet)</translation>
    </message>
    <message>
        <source>Все проекты (*.kivet *.mrv)</source>
        <translation>All projects (*.kivet *.mrv)</translation>
    </message>
</context>
<context>
    <name>ProjectFile</name>
    <message numerus="yes">
        <source>%n байт</source>
        <comment>a size in bytes</comment>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>«%1» — это файл, а не папка</source>
        <translation>“%1” is a file, not a folder</translation>
    </message>
    <message>
        <source>папка «%1» не существует</source>
        <translation>the folder “%1” does not exist</translation>
    </message>
    <message>
        <source>файл не найден</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>в пути к файлу вместо папки стоит файл</source>
        <translation>a file stands where the path needs a folder</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>диск доступен только для чтения</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>нет места на диске или превышен допустимый размер файла</source>
        <translation>no space left on the disk, or the file size limit is reached</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>файл занят другой программой</source>
        <translation>the file is in use by another program</translation>
    </message>
    <message>
        <source>неизвестная ошибка</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>Не удалось сохранить проект в файл «%1»: %2.</source>
        <translation>Could not save the project to the file “%1”: %2.</translation>
    </message>
    <message>
        <source>Не удалось открыть проект из файла «%1»: %2.</source>
        <translation>Could not open the project from the file “%1”: %2.</translation>
    </message>
    <message>
        <source>Не удалось сохранить проект: не указано имя файла.</source>
        <translation>Could not save the project: no file name was given.</translation>
    </message>
    <message>
        <source> Прежнее содержимое файла не изменилось.</source>
        <translation> The file’s previous content is unchanged.</translation>
    </message>
    <message>
        <source> Файл не создан.</source>
        <translation> No file was created.</translation>
    </message>
    <message>
        <source>файл не удаётся создать — %1</source>
        <translation>the file cannot be created — %1</translation>
    </message>
    <message>
        <source>ошибка записи — %1</source>
        <translation>write error — %1</translation>
    </message>
    <message>
        <source>не удаётся заменить файл — %1</source>
        <translation>the file cannot be replaced — %1</translation>
    </message>
    <message>
        <source>Не удалось открыть проект: не указано имя файла.</source>
        <translation>Could not open the project: no file name was given.</translation>
    </message>
    <message>
        <source>ошибка чтения — %1</source>
        <translation>read error — %1</translation>
    </message>
    <message>
        <source>файл пуст, а проект занимает %1</source>
        <translation>the file is empty, and a project takes %1</translation>
    </message>
    <message>
        <source>файл слишком короткий — в нём %1, а проект занимает %2</source>
        <translation>the file is too short — it holds %1, and a project takes %2</translation>
    </message>
    <message>
        <source>файл слишком велик для проекта</source>
        <translation>the file is too large for a project</translation>
    </message>
</context>
<context>
    <name>RatingTexts</name>
    <message>
        <source>Выпрямитель (на один анод)</source>
        <translation>Rectifier (per anode)</translation>
    </message>
    <message>
        <source>Трансформатор (на полуобмотку)</source>
        <translation>Transformer (per half-winding)</translation>
    </message>
    <message>
        <source>Конденсатор</source>
        <translation>Capacitor</translation>
    </message>
    <message>
        <source>Дроссель</source>
        <translation>Choke</translation>
    </message>
    <message>
        <source>Обратное напряжение (амплитуда), В</source>
        <translation>Peak inverse voltage, V</translation>
    </message>
    <message>
        <source>Повторяющийся пиковый ток анода, А</source>
        <translation>Repetitive peak anode current, A</translation>
    </message>
    <message>
        <source>Бросок тока при включении, А</source>
        <translation>Switch-on surge current, A</translation>
    </message>
    <message>
        <source>Выпрямленный ток (вход дросселем), А</source>
        <translation>DC output current (choke input), A</translation>
    </message>
    <message>
        <source>Переменное напряжение на анод (вход дросселем), В</source>
        <translation>AC voltage per anode (choke input), V</translation>
    </message>
    <message>
        <source>Номинальный действующий ток, А</source>
        <translation>Rated RMS current, A</translation>
    </message>
    <message>
        <source>Сопротивление постоянному току, Ом</source>
        <translation>DC resistance, Ω</translation>
    </message>
    <message>
        <source>Индуктивность рассеяния, Гн</source>
        <translation>Leakage inductance, H</translation>
    </message>
    <message>
        <source>Номинальное напряжение, В</source>
        <translation>Rated voltage, V</translation>
    </message>
    <message>
        <source>Допустимый ток пульсаций (действующий), А</source>
        <translation>Rated ripple current (RMS), A</translation>
    </message>
    <message>
        <source>Номинальный постоянный ток, А</source>
        <translation>Rated DC current, A</translation>
    </message>
    <message>
        <source>Обратное напряжение вентиля, В</source>
        <translation>Reverse voltage of a valve, V</translation>
    </message>
    <message>
        <source>Обратное напряжение вентиля A, В</source>
        <translation>Reverse voltage of valve A, V</translation>
    </message>
    <message>
        <source>Обратное напряжение вентиля B, В</source>
        <translation>Reverse voltage of valve B, V</translation>
    </message>
    <message>
        <source>Пиковый ток анода, А</source>
        <translation>Peak anode current, A</translation>
    </message>
    <message>
        <source>Ток анода при включении, А</source>
        <translation>Anode current at switch-on, A</translation>
    </message>
    <message>
        <source>Выпрямленный ток, А</source>
        <translation>DC output current, A</translation>
    </message>
    <message>
        <source>Переменное напряжение на анод, В</source>
        <translation>AC voltage per anode, V</translation>
    </message>
    <message>
        <source>Действующий ток полуобмотки, А</source>
        <translation>RMS current per half-winding, A</translation>
    </message>
    <message>
        <source>Наибольшее напряжение конденсатора, В</source>
        <translation>Highest capacitor voltage, V</translation>
    </message>
    <message>
        <source>Ток пульсаций конденсатора, А</source>
        <translation>Capacitor ripple current, A</translation>
    </message>
    <message>
        <source>Постоянный ток дросселя, А</source>
        <translation>Choke DC current, A</translation>
    </message>
    <message>
        <source>Пиковый ток дросселя, А</source>
        <translation>Choke peak current, A</translation>
    </message>
    <message>
        <source>расчёт</source>
        <translation>calculation</translation>
    </message>
    <message>
        <source>моделирование</source>
        <translation>simulation</translation>
    </message>
    <message>
        <source>в пределах</source>
        <translation>within</translation>
    </message>
    <message>
        <source>близко к пределу</source>
        <translation>close</translation>
    </message>
    <message>
        <source>превышено</source>
        <translation>exceeded</translation>
    </message>
    <message>
        <source>не проверяется</source>
        <translation>not checked</translation>
    </message>
    <message>
        <source>не число</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>не конечное число</source>
        <translation>not a finite number</translation>
    </message>
    <message>
        <source>отрицательное значение</source>
        <translation>a negative value</translation>
    </message>
    <message>
        <source>нулевое значение</source>
        <translation>a zero value</translation>
    </message>
    <message>
        <source>Допустимые значения превышены.</source>
        <translation>Ratings are exceeded.</translation>
    </message>
    <message>
        <source>Превышений нет, но запас местами меньше 10 %.</source>
        <translation>Nothing is exceeded, but some margins are under 10 %.</translation>
    </message>
    <message>
        <source>Все проверенные значения в пределах с запасом не меньше 10 %.</source>
        <translation>Everything checked is within its rating with at least 10 % margin.</translation>
    </message>
    <message>
        <source>Ничего не проверено: введите допустимые значения.</source>
        <translation>Nothing is checked: enter the ratings.</translation>
    </message>
    <message>
        <source>%1 Превышено: %2, близко к пределу: %3, в пределах: %4, не проверяется: %5.</source>
        <translation>%1 Exceeded: %2, close: %3, within: %4, not checked: %5.</translation>
    </message>
    <message>
        <source>%1, строка %2: незакрытые или лишние кавычки, дальше файл не прочитан</source>
        <translation>%1, line %2: an unclosed or stray quote; the rest of the file is not read</translation>
    </message>
    <message>
        <source>%1: нет столбца «part», файл не прочитан</source>
        <translation>%1: no “part” column; the file is not read</translation>
    </message>
    <message>
        <source>%1, строка %2, столбец %3: не число, значение пропущено</source>
        <translation>%1, line %2, column %3: not a number; the value is left out</translation>
    </message>
    <message>
        <source>%1, не проверяется</source>
        <translation>%1, not checked</translation>
    </message>
    <message>
        <source>%1, в моделировании не учитывается</source>
        <translation>%1, not used in the simulation</translation>
    </message>
    <message>
        <source>Резистор</source>
        <translation>Resistor</translation>
    </message>
    <message>
        <source>Наибольшее напряжение, В</source>
        <translation>Highest voltage, V</translation>
    </message>
    <message>
        <source>Ток пульсаций (действующий), А</source>
        <translation>Ripple current (RMS), A</translation>
    </message>
    <message>
        <source>Постоянный ток, А</source>
        <translation>DC current, A</translation>
    </message>
    <message>
        <source>Пиковый ток, А</source>
        <translation>Peak current, A</translation>
    </message>
    <message>
        <source>Рассеиваемая мощность, Вт</source>
        <translation>Dissipation, W</translation>
    </message>
    <message>
        <source>Обратное напряжение анода, В</source>
        <translation>Anode reverse voltage, V</translation>
    </message>
    <message>
        <source>Средний ток анода, А</source>
        <translation>Average anode current, A</translation>
    </message>
    <message>
        <source>Действующий ток анода, А</source>
        <translation>RMS anode current, A</translation>
    </message>
    <message>
        <source>Первый конденсатор, мкФ</source>
        <translation>First capacitor, µF</translation>
    </message>
    <message>
        <source>Сопротивление в цепи анода (не меньше), Ом</source>
        <translation>Supply resistance per anode (at least), Ω</translation>
    </message>
    <message>
        <source>Полная мощность, ВА</source>
        <translation>Apparent power, VA</translation>
    </message>
    <message>
        <source>анод %1</source>
        <translation>anode %1</translation>
    </message>
    <message>
        <source>трансформатор</source>
        <translation>transformer</translation>
    </message>
    <message>
        <source>выпрямитель</source>
        <translation>rectifier</translation>
    </message>
    <message>
        <source>%1 (свой файл)</source>
        <translation>%1 (own file)</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>%1 (при %2 В на анод)</source>
        <translation>%1 (at %2 V per anode)</translation>
    </message>
    <message>
        <source>Напряжение при холодном включении, В</source>
        <translation>Voltage at a cold start, V</translation>
    </message>
    <message>
        <source>Напряжение при повторном включении, В</source>
        <translation>Voltage at a hot re-start, V</translation>
    </message>
    <message>
        <source>Бросок тока анода при повторном включении, А</source>
        <translation>Anode surge at a hot re-start, A</translation>
    </message>
</context>
<context>
    <name>SupplyTexts</name>
    <message>
        <source>Номинал</source>
        <translation>Nominal</translation>
    </message>
    <message>
        <source>−15 %</source>
        <translation>−15 %</translation>
    </message>
    <message>
        <source>−10 %</source>
        <translation>−10 %</translation>
    </message>
    <message>
        <source>+10 %</source>
        <translation>+10 %</translation>
    </message>
    <message>
        <source>в норме</source>
        <translation>within</translation>
    </message>
    <message>
        <source>превышено</source>
        <translation>exceeded</translation>
    </message>
</context>
<context>
    <name>SynthesisTexts</name>
    <message>
        <source>номинал</source>
        <translation>nominal</translation>
    </message>
    <message>
        <source>−15 %</source>
        <translation>−15 %</translation>
    </message>
    <message>
        <source>−10 %</source>
        <translation>−10 %</translation>
    </message>
    <message>
        <source>+10 %</source>
        <translation>+10 %</translation>
    </message>
    <message>
        <source>%1 В</source>
        <translation>%1 V</translation>
    </message>
    <message>
        <source>%1 мВ</source>
        <translation>%1 mV</translation>
    </message>
    <message>
        <source>%1 Гц</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>%1 Вт</source>
        <translation>%1 W</translation>
    </message>
    <message>
        <source>%1 А</source>
        <translation>%1 A</translation>
    </message>
    <message>
        <source>%1 Гн</source>
        <translation>%1 H</translation>
    </message>
    <message>
        <source>%1 мкФ</source>
        <translation>%1 µF</translation>
    </message>
    <message>
        <source>%1 Ом</source>
        <translation>%1 Ω</translation>
    </message>
    <message>
        <source>%1 В·А</source>
        <translation>%1 VA</translation>
    </message>
    <message>
        <source>напряжение не ниже</source>
        <translation>voltage at least</translation>
    </message>
    <message>
        <source>напряжение не выше</source>
        <translation>voltage at most</translation>
    </message>
    <message>
        <source>пульсации</source>
        <translation>ripple</translation>
    </message>
    <message>
        <source>фон в громкоговорителе</source>
        <translation>hum at the speaker</translation>
    </message>
    <message>
        <source>резонанс вне частот нагрузки</source>
        <translation>resonance clear of the load</translation>
    </message>
    <message>
        <source>напряжение конденсатора</source>
        <translation>capacitor voltage</translation>
    </message>
    <message>
        <source>мощность резистора</source>
        <translation>resistor power</translation>
    </message>
    <message>
        <source>ток дросселя</source>
        <translation>choke current</translation>
    </message>
    <message>
        <source>критическая индуктивность</source>
        <translation>critical inductance</translation>
    </message>
    <message>
        <source>обратное напряжение анода</source>
        <translation>anode reverse voltage</translation>
    </message>
    <message>
        <source>импульсный ток анода</source>
        <translation>anode peak current</translation>
    </message>
    <message>
        <source>выпрямленный ток кенотрона</source>
        <translation>rectifier DC current</translation>
    </message>
    <message>
        <source>первая ёмкость</source>
        <translation>first capacitor</translation>
    </message>
    <message>
        <source>сопротивление в цепи анода</source>
        <translation>anode supply resistance</translation>
    </message>
    <message>
        <source>ток обмотки</source>
        <translation>winding current</translation>
    </message>
    <message>
        <source>мощность трансформатора</source>
        <translation>transformer power</translation>
    </message>
    <message>
        <source>обмотка на заказ</source>
        <translation>winding to order</translation>
    </message>
    <message>
        <source>напряжение обмотки</source>
        <translation>winding voltage</translation>
    </message>
    <message>
        <source>кенотрон</source>
        <translation>valve</translation>
    </message>
    <message>
        <source>диапазон ёмкостей</source>
        <translation>capacitance range</translation>
    </message>
    <message>
        <source>ряд напряжений конденсаторов</source>
        <translation>capacitor voltage series</translation>
    </message>
    <message>
        <source>диапазон сопротивлений</source>
        <translation>resistance range</translation>
    </message>
    <message>
        <source>ряд мощностей резисторов</source>
        <translation>resistor power series</translation>
    </message>
    <message>
        <source>дроссели</source>
        <translation>chokes</translation>
    </message>
    <message>
        <source>%1 «%2»: граница %3, лучшее достигнутое %4; менять: %5</source>
        <translation>%1 “%2”: bound %3, best reached %4; move: %5</translation>
    </message>
    <message>
        <source>2×%1 В</source>
        <translation>2×%1 V</translation>
    </message>
    <message>
        <source> — нужно %1</source>
        <translation> — needs %1</translation>
    </message>
    <message>
        <source>, наибольшее разрешённое %1</source>
        <translation>, the largest allowed %1</translation>
    </message>
    <message>
        <source> (по отдельности выполнимо, но не вместе с остальным)</source>
        <translation> (each can be met, but not all together)</translation>
    </message>
    <message>
        <source>узлы</source>
        <translation>nodes</translation>
    </message>
    <message>
        <source>имя узла</source>
        <translation>node name</translation>
    </message>
    <message>
        <source>напряжение</source>
        <translation>voltage</translation>
    </message>
    <message>
        <source>ток</source>
        <translation>current</translation>
    </message>
    <message>
        <source>допуск</source>
        <translation>tolerance</translation>
    </message>
    <message>
        <source>фон</source>
        <translation>hum</translation>
    </message>
    <message>
        <source>подавление</source>
        <translation>rejection</translation>
    </message>
    <message>
        <source>частоты нагрузки</source>
        <translation>load frequencies</translation>
    </message>
    <message>
        <source>необязательное звено</source>
        <translation>optional section</translation>
    </message>
    <message>
        <source>частота сети</source>
        <translation>mains frequency</translation>
    </message>
    <message>
        <source>кенотроны</source>
        <translation>valves</translation>
    </message>
    <message>
        <source>напряжения конденсаторов</source>
        <translation>capacitor voltages</translation>
    </message>
    <message>
        <source>мощности резисторов</source>
        <translation>resistor powers</translation>
    </message>
    <message>
        <source>дроссели на заказ</source>
        <translation>chokes to order</translation>
    </message>
    <message>
        <source>трансформаторы</source>
        <translation>transformers</translation>
    </message>
    <message>
        <source>запасы</source>
        <translation>margins</translation>
    </message>
    <message>
        <source>мера</source>
        <translation>measure</translation>
    </message>
    <message>
        <source>не число или вне допустимого</source>
        <translation>not a number or out of bounds</translation>
    </message>
    <message>
        <source>в диапазоне нет ни одного значения</source>
        <translation>the range holds no value</translation>
    </message>
    <message>
        <source>выше узла перед ним, а между ними только пассивные элементы</source>
        <translation>above the node before it, with only passive parts between</translation>
    </message>
    <message>
        <source>такое имя уже есть</source>
        <translation>this name is taken</translation>
    </message>
    <message>
        <source>ничего не выбрано</source>
        <translation>nothing chosen</translation>
    </message>
    <message>
        <source>это звено нельзя опустить</source>
        <translation>this section cannot be left out</translation>
    </message>
    <message>
        <source>нет в файлах деталей</source>
        <translation>not in the parts files</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>«%1», %2: %3</source>
        <translation>“%1”, %2: %3</translation>
    </message>
</context>
<context>
    <name>kivet::CKivetDlg</name>
    <message>
        <source>&amp;Закрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Графики зависимостей</source>
        <translation>&amp;Design curves</translation>
    </message>
    <message>
        <source>&amp;Моделирование</source>
        <translation>&amp;Simulation</translation>
    </message>
    <message>
        <source>&amp;Элементы и их допустимые значения</source>
        <translation>&amp;Parts and their ratings</translation>
    </message>
    <message>
        <source>&amp;Недавние проекты</source>
        <translation>&amp;Recent projects</translation>
    </message>
    <message>
        <source>Без имени</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Отчёт о расчёте</source>
        <translation>Design report</translation>
    </message>
    <message>
        <source>Файл «%1» не найден; он убран из списка недавних проектов.</source>
        <translation>The file “%1” was not found; it has been removed from the recent projects.</translation>
    </message>
    <message>
        <source>&amp;Печать...</source>
        <translation>Pr&amp;int...</translation>
    </message>
    <message>
        <source>Печать отчёта</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>&amp;Создать</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Открыть...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Со&amp;хранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Сохранить &amp;как...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>О&amp;тчёт...</source>
        <translation>Repor&amp;t...</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Конструктивный расчет дросселя</source>
        <translation>&amp;Choke design</translation>
    </message>
    <message>
        <source>&amp;Выходное сопротивление</source>
        <translation>&amp;Output impedance</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Окна</source>
        <translation>&amp;Windows</translation>
    </message>
    <message>
        <source>&amp;Блок питания</source>
        <translation>Po&amp;wer supply</translation>
    </message>
    <message>
        <source>&amp;Синтез блока питания</source>
        <translation>Supply s&amp;ynthesis</translation>
    </message>
</context>
<context>
    <name>kivet::CircuitSimulationPanel</name>
    <message>
        <source>при токе покоя</source>
        <translation>at the quiescent current</translation>
    </message>
    <message>
        <source>с гармоникой %1 Гц</source>
        <translation>with the harmonic at %1 Hz</translation>
    </message>
    <message>
        <source>без нагрузки</source>
        <translation>at no load</translation>
    </message>
    <message>
        <source>Смоделировать</source>
        <translation>Simulate</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Цепь изменена после моделирования: моделирование относится к прежней цепи.</source>
        <translation>The chain has changed since the simulation: the simulation is of the previous chain.</translation>
    </message>
    <message>
        <source>Узел</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>U, расчёт, В</source>
        <translation>U, calculated, V</translation>
    </message>
    <message>
        <source>U, модель, В</source>
        <translation>U, simulated, V</translation>
    </message>
    <message>
        <source>Разница, %</source>
        <translation>Difference, %</translation>
    </message>
    <message>
        <source>Пульсации, расчёт, В п-п</source>
        <translation>Ripple, calculated, V p-p</translation>
    </message>
    <message>
        <source>Пульсации, модель, В п-п</source>
        <translation>Ripple, simulated, V p-p</translation>
    </message>
    <message>
        <source>Размах на f, расчёт, В</source>
        <translation>Swing at f, calculated, V</translation>
    </message>
    <message>
        <source>Размах на f, модель, В</source>
        <translation>Swing at f, simulated, V</translation>
    </message>
    <message>
        <source>U без нагрузки, В</source>
        <translation>U at no load, V</translation>
    </message>
    <message>
        <source>Расчёт — оценка по формулам, моделирование её проверяет; разница — расчёт против моделирования при токе покоя.</source>
        <translation>Calculated is the estimate by formulas, which the simulation checks; the difference is the calculation against the simulation at the quiescent current.</translation>
    </message>
    <message>
        <source>Сохранить netlist…</source>
        <translation>Save netlist…</translation>
    </message>
    <message>
        <source>Прогон:</source>
        <translation>Run:</translation>
    </message>
    <message>
        <source>Кривые:</source>
        <translation>Curves:</translation>
    </message>
    <message>
        <source>t, с</source>
        <translation>t, s</translation>
    </message>
    <message>
        <source>Идёт другое моделирование: дождитесь его конца.</source>
        <translation>Another simulation is running: wait for it to end.</translation>
    </message>
    <message>
        <source>Прерывание…</source>
        <translation>Stopping…</translation>
    </message>
    <message>
        <source>Все узлы</source>
        <translation>All nodes</translation>
    </message>
    <message>
        <source>Идёт моделирование…</source>
        <translation>Simulating…</translation>
    </message>
    <message>
        <source>%1 (не завершён)</source>
        <translation>%1 (not finished)</translation>
    </message>
    <message>
        <source>прогон не дал результата</source>
        <translation>the run gave no result</translation>
    </message>
    <message>
        <source>Моделирование прервано.</source>
        <translation>The simulation was stopped.</translation>
    </message>
    <message>
        <source>Моделирование не удалось: %1.</source>
        <translation>The simulation failed: %1.</translation>
    </message>
    <message>
        <source>Моделирование завершено.</source>
        <translation>The simulation has finished.</translation>
    </message>
    <message>
        <source>U(%1), В</source>
        <translation>U(%1), V</translation>
    </message>
    <message>
        <source>I(%1), мА</source>
        <translation>I(%1), mA</translation>
    </message>
    <message>
        <source>I(анод %1), мА</source>
        <translation>I(anode %1), mA</translation>
    </message>
    <message>
        <source>От включения, %1</source>
        <translation>From switch-on, %1</translation>
    </message>
    <message>
        <source>Сохранить netlist прогона</source>
        <translation>Save the run’s netlist</translation>
    </message>
    <message>
        <source>Netlist SPICE (*.cir)</source>
        <translation>SPICE netlist (*.cir)</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1.</source>
        <translation>Could not write the file %1.</translation>
    </message>
    <message>
        <source>Моделирование невозможно. %1</source>
        <translation>The simulation is not possible. %1</translation>
    </message>
    <message>
        <source>В netlist: %1</source>
        <translation>In the netlist: %1</translation>
    </message>
</context>
<context>
    <name>kivet::DesignCurvesWindow</name>
    <message>
        <source>логарифмическая шкала</source>
        <translation>logarithmic scale</translation>
    </message>
    <message>
        <source>Вокруг текущего значения</source>
        <translation>Around the current value</translation>
    </message>
    <message>
        <source>Весь график</source>
        <translation>Whole plot</translation>
    </message>
    <message>
        <source>Сохранить PNG...</source>
        <translation>Save PNG...</translation>
    </message>
    <message>
        <source>Сохранить SVG...</source>
        <translation>Save SVG...</translation>
    </message>
    <message>
        <source>Сохранить таблицу CSV...</source>
        <translation>Save CSV table...</translation>
    </message>
    <message>
        <source>Графики зависимостей</source>
        <translation>Design curves</translation>
    </message>
    <message>
        <source>Графики зависимостей: конструктивный расчет дросселя</source>
        <translation>Design curves: choke design</translation>
    </message>
    <message>
        <source>от</source>
        <translation>from</translation>
    </message>
    <message>
        <source>до</source>
        <translation>to</translation>
    </message>
    <message>
        <source>точек</source>
        <translation>points</translation>
    </message>
    <message>
        <source>Изменяемая величина</source>
        <translation>Swept quantity</translation>
    </message>
    <message>
        <source>Результаты</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Указатель над графиком показывает значения; колесо мыши и рамка увеличивают, двойной щелчок или правая кнопка возвращают весь график. Точка на кривой — текущий расчет.</source>
        <translation>Hover over the plot to read the values; the mouse wheel or a dragged frame zooms in, a double click or the right button shows the whole plot again. The dot on a curve is the current design.</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Сохранить графики</source>
        <translation>Save curves</translation>
    </message>
    <message>
        <source>Сохранить таблицу</source>
        <translation>Save table</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1.</source>
        <translation>Could not write the file %1.</translation>
    </message>
    <message>
        <source>От четверти до учетверенного текущего значения, логарифмическая шкала; при нулевом значении от 0 до учетверенного начального значения, линейная шкала</source>
        <translation>From a quarter to four times the current value, logarithmic scale; for a value of zero from 0 to four times the start value, linear scale</translation>
    </message>
    <message>
        <source>Файл %1 уже существует. Заменить его?</source>
        <translation>The file %1 already exists. Replace it?</translation>
    </message>
</context>
<context>
    <name>kivet::ElementRatingsModel</name>
    <message>
        <source>Элемент</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>По</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Нагрузка</source>
        <translation>Stress</translation>
    </message>
    <message>
        <source>Допустимо</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Запас, %</source>
        <translation>Margin, %</translation>
    </message>
    <message>
        <source>Оценка</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>Источник значения</source>
        <translation>Source of the value</translation>
    </message>
</context>
<context>
    <name>kivet::HelpDialog</name>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Расчет выпрямителя с Г-фильтром&lt;/h3&gt;&lt;p&gt;Программа рассчитывает блок питания лампового усилителя: сетевой трансформатор со средней точкой вторичной обмотки, двухполупериодный выпрямитель (кенотрон) и Г-фильтр из дросселя L и конденсатора C, нагруженный на УМЗЧ. Все результаты пересчитываются при каждом изменении любого входного поля.&lt;/p&gt;&lt;h4&gt;Входные данные&lt;/h4&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;N&lt;/b&gt; — число витков обмотки дросселя, целое число.&lt;/li&gt;&lt;li&gt;&lt;b&gt;S&lt;/b&gt; — сечение сердечника дросселя, кв.см.&lt;/li&gt;&lt;li&gt;&lt;b&gt;U&lt;/b&gt; — эффективное напряжение половины вторичной обмотки трансформатора, В.&lt;/li&gt;&lt;li&gt;&lt;b&gt;L&lt;/b&gt; — индуктивность дросселя, Гн.&lt;/li&gt;&lt;li&gt;&lt;b&gt;R&lt;/b&gt; — сумма всех активных сопротивлений в цепи тока (трансформатор, дроссель, кенотрон), Ом.&lt;/li&gt;&lt;li&gt;&lt;b&gt;C&lt;/b&gt; — емкость конденсатора фильтра, мкФ.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Частота сети&lt;/b&gt;, Гц.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Io&lt;/b&gt; — полный ток покоя УМЗЧ, мА.&lt;/li&gt;&lt;li&gt;&lt;b&gt;I1&lt;/b&gt; — амплитуда гармонической составляющей тока УМЗЧ, мА. Ток нагрузки I = Io + I1·cos(2πft), где f — частота гармоники тока.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Десятичный разделитель — точка; запятая и все, что за ней, не читаются. Поле без числа означает 0. При переходе в другое окно и обратно поля ввода округляются до того, что в них показано: до двух знаков после точки, N — до целого.&lt;/p&gt;&lt;h4&gt;Результаты&lt;/h4&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Uo&lt;/b&gt; — постоянная составляющая выходного напряжения, В.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Bo&lt;/b&gt; — индукция постоянного подмагничивания сердечника, Тл.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Bmax&lt;/b&gt;, &lt;b&gt;Bmin&lt;/b&gt; — наибольшая и наименьшая индукция в сердечнике, когда гармоника тока приходится на наиболее опасную частоту, Тл.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Наиболее опасная частота f&lt;/b&gt; — частота гармоники тока нагрузки, сильнее всего раскачивающая фильтр, Гц; 0 — резонансного подъема нет.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Характер переходных процессов&lt;/b&gt;: апериодический (наилучший случай), нерезонансный (хороший случай) или резонансный (наихудший случай).&lt;/li&gt;&lt;li&gt;&lt;b&gt;Lmin&lt;/b&gt; — наименьшая индуктивность, при которой ток дросселя не прерывается; нагрузка имеет индуктивный характер при L &amp;gt; Lmin, Гн.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Амплитуда пульсаций&lt;/b&gt; выходного напряжения от пика до пика при I1 = 0 и ее эффективное значение, мВ.&lt;/li&gt;&lt;/ul&gt;&lt;h4&gt;Проверка исходных данных&lt;/h4&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;«Без ошибок»&lt;/b&gt; — исходные данные допустимы.&lt;/li&gt;&lt;li&gt;&lt;b&gt;«Ошибка ввода»&lt;/b&gt; — одно из значений S, R, N, U, L, C, частота сети или Io равно нулю или отрицательно: исправьте его. I1 может быть любым.&lt;/li&gt;&lt;li&gt;&lt;b&gt;«Неудачные параметры (отсечка тока)»&lt;/b&gt; — ток дросселя прерывается: уменьшите I1 или увеличьте Io, C, R, L. Эта проверка идёт второй и заменяет «Ошибку ввода», когда неверное значение прерывает и ток дросселя: так всегда бывает при Io, равном нулю или отрицательном, при отрицательном S или N и при R = 0, если I1 не равно нулю.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Клавиши Enter и Esc в главном окне ничего не делают; окно закрывается кнопкой в его заголовке или Alt+F4. Сведения о программе — %1.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Rectifier with a choke-input filter&lt;/h3&gt;&lt;p&gt;The program calculates the power supply of a valve amplifier: a mains transformer with a centre-tapped secondary, a full-wave rectifier (a rectifier valve) and a choke-input L-C filter of choke L and capacitor C, loaded by the amplifier. Every result is recalculated whenever any input field changes.&lt;/p&gt;&lt;h4&gt;Input data&lt;/h4&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;N&lt;/b&gt; — turns of the choke winding, a whole number.&lt;/li&gt;&lt;li&gt;&lt;b&gt;S&lt;/b&gt; — cross-section of the choke core, cm².&lt;/li&gt;&lt;li&gt;&lt;b&gt;U&lt;/b&gt; — RMS voltage of one half of the transformer secondary, V.&lt;/li&gt;&lt;li&gt;&lt;b&gt;L&lt;/b&gt; — choke inductance, H.&lt;/li&gt;&lt;li&gt;&lt;b&gt;R&lt;/b&gt; — total of all resistances in the current path (transformer, choke, rectifier valve), Ω.&lt;/li&gt;&lt;li&gt;&lt;b&gt;C&lt;/b&gt; — capacitance of the filter capacitor, µF.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Mains frequency&lt;/b&gt;, Hz.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Io&lt;/b&gt; — total quiescent current of the amplifier, mA.&lt;/li&gt;&lt;li&gt;&lt;b&gt;I1&lt;/b&gt; — amplitude of the harmonic part of the amplifier current, mA. The load current is I = Io + I1·cos(2πft), where f is the frequency of the current harmonic.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;The decimal separator is the full stop; a comma and everything after it are not read. A field with no number means 0. When you switch to another window and back, the input fields are rounded to what they show: to two decimals, N to a whole number.&lt;/p&gt;&lt;h4&gt;Results&lt;/h4&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Uo&lt;/b&gt; — DC component of the output voltage, V.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Bo&lt;/b&gt; — DC bias flux density in the core, T.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Bmax&lt;/b&gt;, &lt;b&gt;Bmin&lt;/b&gt; — highest and lowest flux density in the core when the current harmonic falls on the worst-case frequency, T.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Worst-case load frequency f&lt;/b&gt; — the frequency of the load current harmonic that excites the filter most, Hz; 0 means there is no resonant rise.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Transient response&lt;/b&gt;: overdamped (best case), no resonant peak (good case) or resonant peak (worst case).&lt;/li&gt;&lt;li&gt;&lt;b&gt;Lmin&lt;/b&gt; — critical inductance, the least inductance at which the choke current does not cut off; the filter works as a choke-input filter when L &amp;gt; Lmin, H.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Output ripple&lt;/b&gt;, peak to peak at I1 = 0, and its RMS value, mV.&lt;/li&gt;&lt;/ul&gt;&lt;h4&gt;Input check&lt;/h4&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;“No errors”&lt;/b&gt; — the inputs are valid.&lt;/li&gt;&lt;li&gt;&lt;b&gt;“Input error”&lt;/b&gt; — one of S, R, N, U, L, C, the mains frequency or Io is zero or negative: correct it. I1 may be anything.&lt;/li&gt;&lt;li&gt;&lt;b&gt;“Poor design (current cut-off)”&lt;/b&gt; — the choke current is cut off: reduce I1 or increase Io, C, R, L. This check comes second and replaces “Input error” when the wrong value also cuts the choke current off: it is always so when Io is zero or negative, when S or N is negative and when R = 0 while I1 is not zero.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Enter and Esc do nothing in the main window; it closes with the button in its title bar or with Alt+F4. The About box is %1.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>в меню «Справка» и в меню окна, которое открывается правой кнопкой мыши или Alt+Пробел</source>
        <translation>in the Help menu and in the window menu, which opens with the right mouse button or Alt+Space</translation>
    </message>
    <message>
        <source>в меню «Справка» и в системном меню окна</source>
        <translation>in the Help menu and in the window&apos;s system menu</translation>
    </message>
</context>
<context>
    <name>kivet::PartPicker</name>
    <message>
        <source>%1 (свой файл)</source>
        <translation>%1 (own file)</translation>
    </message>
    <message>
        <source>неясно: вся обмотка или половина</source>
        <translation>unclear: whole winding or half</translation>
    </message>
    <message>
        <source>одна обмотка, %1 В</source>
        <translation>one winding, %1 V</translation>
    </message>
    <message>
        <source>не прочитано</source>
        <translation>not understood</translation>
    </message>
    <message>
        <source>Взять</source>
        <translation>Take</translation>
    </message>
    <message>
        <source>Значения взяты из указанных источников; многие источники вторичны. Пустое значение источником не дано и не подставляется. Решает паспорт вашей детали или измерение.</source>
        <translation>Values come from the sources shown; many sources are secondary. An empty value is given by no source and is never filled in. Your own part&apos;s datasheet or a measurement decides.</translation>
    </message>
    <message>
        <source>Деталь</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>Изготовитель</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>Вторичная</source>
        <translation>Secondary</translation>
    </message>
    <message>
        <source>На полуобмотку, В</source>
        <translation>Per half-winding, V</translation>
    </message>
    <message>
        <source>Ток, мА</source>
        <translation>Current, mA</translation>
    </message>
    <message>
        <source>Сопротивление, Ом</source>
        <translation>Resistance, Ω</translation>
    </message>
    <message>
        <source>Накал</source>
        <translation>Heaters</translation>
    </message>
    <message>
        <source>ВА</source>
        <translation>VA</translation>
    </message>
    <message>
        <source>Источник</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>L, Гн</source>
        <translation>L, H</translation>
    </message>
</context>
<context>
    <name>kivet::PartRatingsWindow</name>
    <message>
        <source>Падение напряжения и ток точки должны быть конечными и положительными.</source>
        <translation>The drop and the current of the point must be finite and positive.</translation>
    </message>
    <message>
        <source>IS и N должны быть конечными и положительными, RS — неотрицательным.</source>
        <translation>IS and N must be finite and positive, RS not negative.</translation>
    </message>
    <message>
        <source>R3 должно лежать между 0 и R.</source>
        <translation>R3 must lie between 0 and R.</translation>
    </message>
    <message>
        <source>Выпрямитель в моделировании</source>
        <translation>Rectifier in the simulation</translation>
    </message>
    <message>
        <source>идеальный диод, всё R последовательно</source>
        <translation>ideal diode, all of R in series</translation>
    </message>
    <message>
        <source>кремниевый диод (модель SPICE D)</source>
        <translation>silicon diode (SPICE D model)</translation>
    </message>
    <message>
        <source>Падение на аноде, В:</source>
        <translation>Drop per anode, V:</translation>
    </message>
    <message>
        <source>при токе, мА:</source>
        <translation>at current, mA:</translation>
    </message>
    <message>
        <source>IS, А:</source>
        <translation>IS, A:</translation>
    </message>
    <message>
        <source>N:</source>
        <translation>N:</translation>
    </message>
    <message>
        <source>RS, Ом:</source>
        <translation>RS, Ω:</translation>
    </message>
    <message>
        <source>Взять</source>
        <translation>Take</translation>
    </message>
    <message>
        <source>Модель из источника:</source>
        <translation>Model from a source:</translation>
    </message>
    <message>
        <source>R3, заменяемое моделью, Ом:</source>
        <translation>R3 the model replaces, Ω:</translation>
    </message>
    <message>
        <source>R = %1 Ом (главное окно). По окну дросселя: R1 трансформатора = %2 Ом, R2 дросселя = %3 Ом, R3 выпрямителя = %4 Ом.</source>
        <translation>R = %1 Ω (main window). From the choke window: R1 transformer = %2 Ω, R2 choke = %3 Ω, R3 rectifier = %4 Ω.</translation>
    </message>
    <message>
        <source>В моделировании последовательно всё R = %1 Ом, как в расчёте.</source>
        <translation>The simulation puts all of R = %1 Ω in series, as the calculation does.</translation>
    </message>
    <message>
        <source>В моделировании последовательно R − R3 = %1 Ом; R3 = %2 Ом заменяет модель.</source>
        <translation>The simulation puts R − R3 = %1 Ω in series; the model replaces R3 = %2 Ω.</translation>
    </message>
    <message>
        <source>Элементы и их допустимые значения</source>
        <translation>Parts and their ratings</translation>
    </message>
    <message>
        <source>Смоделировать</source>
        <translation>Simulate</translation>
    </message>
    <message>
        <source>Без моделирования таблица показывает нагрузки по формулам.</source>
        <translation>Without a simulation the table shows the stresses from formulas.</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>По</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Нагрузка</source>
        <translation>Stress</translation>
    </message>
    <message>
        <source>Допустимо</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Запас, %</source>
        <translation>Margin, %</translation>
    </message>
    <message>
        <source>Оценка</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>Допустимые значения по паспортам элементов</source>
        <translation>Ratings from the parts&apos; datasheets</translation>
    </message>
    <message>
        <source>— нет —</source>
        <translation>— none —</translation>
    </message>
    <message>
        <source>%1 (свой файл)</source>
        <translation>%1 (own file)</translation>
    </message>
    <message>
        <source>Типовые значения выпрямителя:</source>
        <translation>Rectifier presets:</translation>
    </message>
    <message>
        <source>Взять все с источником</source>
        <translation>Take all sourced values</translation>
    </message>
    <message>
        <source>Типовые значения взяты из указанных источников; многие источники вторичны и местами расходятся. Пустое значение источником не дано и не подставляется. Решает паспорт вашего элемента. Свои элементы: %1 (те же столбцы).</source>
        <translation>Preset values come from the sources shown; many sources are secondary and some disagree. An empty value is given by no source and is never filled in. Your own part&apos;s datasheet decides. Your own parts: %1 (same columns).</translation>
    </message>
    <message>
        <source>не задано</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Тип: %1. Аналоги: %2.</source>
        <translation>Kind: %1. Equivalents: %2.</translation>
    </message>
    <message>
        <source>источник не указывает</source>
        <translation>not stated by the source</translation>
    </message>
    <message>
        <source>Падение: %1 В при %2 мА на анод — %3</source>
        <translation>Drop: %1 V at %2 mA per anode — %3</translation>
    </message>
    <message>
        <source>Примечания источника: %1</source>
        <translation>Notes on the sources: %1</translation>
    </message>
    <message>
        <source>%1 В при %2 мА — %3</source>
        <translation>%1 V at %2 mA — %3</translation>
    </message>
    <message>
        <source>K = %1</source>
        <translation>K = %1</translation>
    </message>
    <message>
        <source>IS = %1, N = %2, RS = %3</source>
        <translation>IS = %1, N = %2, RS = %3</translation>
    </message>
    <message>
        <source>Данные или модель изменились: результаты моделирования сброшены.</source>
        <translation>The inputs or the model changed: the simulation results were dropped.</translation>
    </message>
    <message>
        <source>Моделирование закончено.</source>
        <translation>Simulation finished.</translation>
    </message>
    <message>
        <source>Моделирование не удалось: %1</source>
        <translation>The simulation failed: %1</translation>
    </message>
    <message>
        <source>Uo по расчёту (всё R последовательно): %1 В.</source>
        <translation>Uo calculated (all of R in series): %1 V.</translation>
    </message>
    <message>
        <source>Uo по моделированию: %1 В.</source>
        <translation>Uo simulated: %1 V.</translation>
    </message>
    <message>
        <source>Падение на вентиле при %1 мА: %2 В.</source>
        <translation>Rectifier drop at %1 mA: %2 V.</translation>
    </message>
    <message>
        <source>В моделировании R1 = %1 Ом в каждой полуобмотке: сопротивление трансформатора по его паспорту.</source>
        <translation>The simulation uses R1 = %1 Ω in each half-winding: the transformer resistance from its datasheet.</translation>
    </message>
    <message>
        <source>R1 по окну дросселя должно лежать между 0 и R.</source>
        <translation>R1 from the choke window must lie between 0 and R.</translation>
    </message>
    <message>
        <source>R1 по окну дросселя и R3 вместе должны лежать между 0 и R.</source>
        <translation>R1 from the choke window and R3 together must lie between 0 and R.</translation>
    </message>
    <message>
        <source>В моделировании последовательно R − R1 = %1 Ом; R1 заменяет сопротивление полуобмотки %2 Ом.</source>
        <translation>The simulation puts R − R1 = %1 Ω in series; the half-winding resistance of %2 Ω replaces R1.</translation>
    </message>
    <message>
        <source>В моделировании последовательно R − R1 − R3 = %1 Ом; R1 заменяет сопротивление полуобмотки %2 Ом, R3 = %3 Ом — модель.</source>
        <translation>The simulation puts R − R1 − R3 = %1 Ω in series; the half-winding resistance of %2 Ω replaces R1, the model R3 = %3 Ω.</translation>
    </message>
    <message>
        <source>В каждой полуобмотке индуктивность рассеяния %1 Гн.</source>
        <translation>Leakage inductance of %1 H in each half-winding.</translation>
    </message>
    <message>
        <source>кенотрон по закону I = K·U^1.5 на анод</source>
        <translation>valve by the law I = K·V^1.5 per anode</translation>
    </message>
    <message>
        <source>K = %1 А/В^1.5; падение при Io = %2 мА: %3 В.</source>
        <translation>K = %1 A/V^1.5; drop at Io = %2 mA: %3 V.</translation>
    </message>
    <message>
        <source>%1 — %2: %3</source>
        <translation>%1 — %2: %3</translation>
    </message>
    <message>
        <source>неверно введено</source>
        <translation>invalid entry</translation>
    </message>
    <message>
        <source>Моделирование прервано.</source>
        <translation>The simulation was stopped.</translation>
    </message>
    <message>
        <source>Моделирование: прогоны при токе покоя, с гармоникой и без нагрузки...</source>
        <translation>Simulating: runs at the quiescent current, with the harmonic and without load...</translation>
    </message>
    <message>
        <source>первый конденсатор не больше, мкФ: %1</source>
        <translation>first capacitor at most, µF: %1</translation>
    </message>
    <message>
        <source>сопротивление в цепи анода не меньше, Ом: %1</source>
        <translation>supply resistance per anode at least, Ω: %1</translation>
    </message>
    <message>
        <source>это сопротивление дано при напряжении на анод, В: %1</source>
        <translation>that resistance is given at the AC voltage per anode, V: %1</translation>
    </message>
    <message>
        <source>выпрямленный ток, А: %1</source>
        <translation>DC output current, A: %1</translation>
    </message>
    <message>
        <source>переменное напряжение на анод, В: %1</source>
        <translation>AC voltage per anode, V: %1</translation>
    </message>
    <message>
        <source>Вход конденсатором: %1.</source>
        <translation>Capacitor input: %1.</translation>
    </message>
    <message>
        <source>Вход дросселем: дроссель не меньше, Гн: %1.</source>
        <translation>Choke input: input choke at least, H: %1.</translation>
    </message>
    <message>
        <source>Разогрев (задержка включения), с: %1.</source>
        <translation>Warm-up (start delay), s: %1.</translation>
    </message>
</context>
<context>
    <name>kivet::SimulationReportModel</name>
    <message>
        <source>Только моделирование</source>
        <translation>Simulation only</translation>
    </message>
    <message>
        <source>Ток дросселя прерывается: расчёт здесь неприменим</source>
        <translation>The choke current is cut off: the calculation does not apply here</translation>
    </message>
    <message>
        <source>Прогон не установился за отведённое время: значение ещё может измениться</source>
        <translation>The run did not settle within its time limit: the value may still change</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Расчёт</source>
        <translation>Calculated</translation>
    </message>
    <message>
        <source>Моделирование</source>
        <comment>table column</comment>
        <translation>Simulated</translation>
    </message>
    <message>
        <source>Разница</source>
        <translation>Difference</translation>
    </message>
</context>
<context>
    <name>kivet::SimulationWindow</name>
    <message>
        <source>при токе покоя</source>
        <translation>at the quiescent current</translation>
    </message>
    <message>
        <source>с гармоникой %1 Гц</source>
        <translation>with the harmonic at %1 Hz</translation>
    </message>
    <message>
        <source>без нагрузки</source>
        <translation>at no load</translation>
    </message>
    <message>
        <source>Моделирование</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>«Запустить» моделирует схему от момента включения и сравнивает результат с расчётом.</source>
        <translation>“Run” simulates the circuit from the moment it is switched on and compares the result with the calculation.</translation>
    </message>
    <message>
        <source>наиболее опасная по расчёту</source>
        <translation>the most dangerous by the calculation</translation>
    </message>
    <message>
        <source>прогон без нагрузки (напряжение конденсатора)</source>
        <translation>run at no load (capacitor voltage)</translation>
    </message>
    <message>
        <source>Частота гармоники тока f, Гц:</source>
        <translation>Current harmonic frequency f, Hz:</translation>
    </message>
    <message>
        <source>Предел времени каждого прогона, с:</source>
        <translation>Time limit of each run, s:</translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Данные изменились после запуска: таблица и графики относятся к данным прогона. Нажмите «Запустить», чтобы смоделировать новые.</source>
        <translation>The data changed after the run: the table and the plots belong to the data of the run. Press “Run” to simulate the new data.</translation>
    </message>
    <message>
        <source>t, с</source>
        <translation>t, s</translation>
    </message>
    <message>
        <source>Uo и ток дросселя от включения</source>
        <translation>Uo and choke current from switch-on</translation>
    </message>
    <message>
        <source>От включения, прогон:</source>
        <translation>From switch-on, run:</translation>
    </message>
    <message>
        <source>Вывод ngspice</source>
        <translation>ngspice output</translation>
    </message>
    <message>
        <source>по расчёту %1 Гц</source>
        <translation>calculated: %1 Hz</translation>
    </message>
    <message>
        <source>по расчёту резонансного подъёма нет: частота задаётся здесь</source>
        <translation>the calculation finds no resonant peak: set the frequency here</translation>
    </message>
    <message>
        <source>Моделирование невозможно: %1</source>
        <translation>The simulation is not possible: %1</translation>
    </message>
    <message>
        <source>Данные прогона: %1.</source>
        <translation>Data of the run: %1.</translation>
    </message>
    <message>
        <source>Прогон ещё не выполнен</source>
        <translation>The run has not been made yet</translation>
    </message>
    <message>
        <source>Идёт моделирование…</source>
        <translation>Simulating…</translation>
    </message>
    <message>
        <source>Прерывание…</source>
        <translation>Stopping…</translation>
    </message>
    <message>
        <source>прогон %1 из %2, %3: t = %4 с из %5 с</source>
        <translation>run %1 of %2, %3: t = %4 s of %5 s</translation>
    </message>
    <message>
        <source>Моделирование прервано.</source>
        <translation>The simulation was stopped.</translation>
    </message>
    <message>
        <source>Ошибка моделирования (%1): %2</source>
        <translation>Simulation error (%1): %2</translation>
    </message>
    <message>
        <source>Моделирование закончено за %1 с.</source>
        <translation>The simulation finished in %1 s.</translation>
    </message>
    <message>
        <source>Прогон не дал данных</source>
        <translation>The run gave no data</translation>
    </message>
    <message>
        <source>Uo и ток дросселя от включения, %1</source>
        <translation>Uo and choke current from switch-on, %1</translation>
    </message>
    <message>
        <source>Uo, В</source>
        <translation>Uo, V</translation>
    </message>
    <message>
        <source>Ток дросселя, мА</source>
        <translation>Choke current, mA</translation>
    </message>
    <message>
        <source>при C или L, равных нулю, расчёт частоты не даёт: частота задаётся здесь</source>
        <translation>with C or L at zero the calculation gives no frequency: set the frequency here</translation>
    </message>
    <message>
        <source>Элементы и их допустимые значения...</source>
        <translation>Parts and their ratings...</translation>
    </message>
    <message>
        <source>прогон «%1» идёт не дольше %2 с: больше шагов решателя не уместится в память</source>
        <translation>the run &quot;%1&quot; goes on for at most %2 s: more solver steps would not fit in memory</translation>
    </message>
    <message>
        <source>Предел времени: %1.</source>
        <translation>Time limit: %1.</translation>
    </message>
    <message>
        <source>Расчёт принимает всё R последовательно; моделирование идёт с выбранной моделью выпрямителя и данными трансформатора.</source>
        <translation>The calculation takes all of R in series; the simulation uses the chosen rectifier model and the transformer’s values.</translation>
    </message>
    <message>
        <source>Столбец «Расчёт» относится только к одному Г-образному LC-звену с дросселем на входе.</source>
        <translation>The “Calculated” column applies only to a single choke-input L-C section.</translation>
    </message>
</context>
<context>
    <name>kivet::SupplyChecksTabs</name>
    <message>
        <source>Фон</source>
        <translation>Hum</translation>
    </message>
    <message>
        <source>Сеть ±</source>
        <translation>Mains ±</translation>
    </message>
    <message>
        <source>Допуски</source>
        <translation>Tolerances</translation>
    </message>
    <message>
        <source>Включение</source>
        <translation>Switch-on</translation>
    </message>
</context>
<context>
    <name>kivet::SupplyCornersPanel</name>
    <message>
        <source>Узел</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>U при %1, В</source>
        <translation>U at %1, V</translation>
    </message>
    <message>
        <source>Пульс. при %1, мВ</source>
        <translation>Ripple at %1, mV</translation>
    </message>
    <message>
        <source>Не ниже, В</source>
        <translation>At least, V</translation>
    </message>
    <message>
        <source>Элемент</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Наибольшее</source>
        <translation>Highest</translation>
    </message>
    <message>
        <source>При сети</source>
        <translation>At mains</translation>
    </message>
    <message>
        <source>Допустимо</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>Узлы при отклонениях напряжения сети (EN 50160: ±10 % — обычная полоса, +10/−15 % — полная):</source>
        <translation>Nodes at the mains deviations (EN 50160: ±10 % the usual band, +10/−15 % the full one):</translation>
    </message>
    <message>
        <source>Нагрузки элементов при худшем напряжении сети:</source>
        <translation>Part stresses at the worst mains voltage:</translation>
    </message>
    <message>
        <source>Наименьшее напряжение узла должно быть положительным числом, В.</source>
        <translation>The node&apos;s lowest voltage must be a positive number, V.</translation>
    </message>
    <message>
        <source>при %1 узел ниже: %2 В</source>
        <translation>at %1 the node is lower: %2 V</translation>
    </message>
    <message>
        <source>При %1 дроссель ниже критической индуктивности: напряжения — нижняя граница.</source>
        <translation>At %1 the choke is below its critical inductance: the voltages are lower bounds.</translation>
    </message>
    <message>
        <source>При %1 схема не рассчитывается: проверьте её элементы.</source>
        <translation>At %1 the circuit cannot be calculated: check its parts.</translation>
    </message>
    <message>
        <source>При %1 блок питания не запускается: первый конденсатор разряжается между импульсами.</source>
        <translation>At %1 the supply does not start: the first capacitor empties between the pulses.</translation>
    </message>
    <message>
        <source>В схеме нет ни конденсатора, ни дросселя.</source>
        <translation>The circuit has neither a capacitor nor a choke.</translation>
    </message>
    <message>
        <source>Обратное напряжение и напряжения конденсаторов взяты без нагрузки; оценка по расчёту схемы, моделирование её подтверждает.</source>
        <translation>The reverse voltage and the capacitor voltages are taken at no load; an estimate by the calculation, which the simulation confirms.</translation>
    </message>
    <message>
        <source>Подтвердить моделированием</source>
        <translation>Confirm by simulation</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Сеть</source>
        <translation>Mains</translation>
    </message>
    <message>
        <source>U расчёт, В</source>
        <translation>U calculated, V</translation>
    </message>
    <message>
        <source>U моделирование, В</source>
        <translation>U simulated, V</translation>
    </message>
    <message>
        <source>Пульс. расчёт, мВ</source>
        <translation>Ripple calculated, mV</translation>
    </message>
    <message>
        <source>Пульс. моделирование, мВ</source>
        <translation>Ripple simulated, mV</translation>
    </message>
    <message>
        <source>Расчёт рядом с моделированием:</source>
        <translation>Calculated beside simulated:</translation>
    </message>
    <message>
        <source>Идёт моделирование углов сети…</source>
        <translation>Simulating the mains corners…</translation>
    </message>
    <message>
        <source>Моделирование прервано.</source>
        <translation>Simulation cancelled.</translation>
    </message>
    <message>
        <source>Схема не моделируется: исправьте её элементы.</source>
        <translation>The circuit cannot be simulated: correct its elements.</translation>
    </message>
    <message>
        <source>При %1 моделирование не удалось: %2</source>
        <translation>At %1 the simulation failed: %2</translation>
    </message>
    <message>
        <source>Смоделировано при каждом напряжении сети.</source>
        <translation>Simulated at every mains voltage.</translation>
    </message>
</context>
<context>
    <name>kivet::SupplyCurvesPanel</name>
    <message>
        <source>логарифмическая шкала</source>
        <translation>logarithmic scale</translation>
    </message>
    <message>
        <source>Вокруг текущего значения</source>
        <translation>Around the current value</translation>
    </message>
    <message>
        <source>Весь график</source>
        <translation>Whole plot</translation>
    </message>
    <message>
        <source>Сохранить таблицу CSV...</source>
        <translation>Save table as CSV...</translation>
    </message>
    <message>
        <source>От четверти до учетверенного текущего значения, логарифмическая шкала; при нулевом значении от 0 до 1, линейная шкала</source>
        <translation>From a quarter to four times the current value, logarithmic scale; for a value of zero from 0 to 1, linear scale</translation>
    </message>
    <message>
        <source>от</source>
        <translation>from</translation>
    </message>
    <message>
        <source>до</source>
        <translation>to</translation>
    </message>
    <message>
        <source>точек</source>
        <translation>points</translation>
    </message>
    <message>
        <source>Изменяемая величина</source>
        <translation>Swept value</translation>
    </message>
    <message>
        <source>Результаты</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Сохранить таблицу</source>
        <translation>Save table</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1.</source>
        <translation>Could not write the file %1.</translation>
    </message>
    <message>
        <source>В схеме нет изменяемой величины %1</source>
        <translation>The circuit has no value %1 to sweep</translation>
    </message>
    <message>
        <source>В схеме нет результата %1</source>
        <translation>The circuit has no result %1</translation>
    </message>
    <message>
        <source>Отметьте хотя бы один результат</source>
        <translation>Tick at least one result</translation>
    </message>
    <message>
        <source>Схема с этим значением не рассчитывается</source>
        <translation>The circuit cannot be estimated with this value</translation>
    </message>
    <message>
        <source>Оценка здесь приближенная: ток первого дросселя прерывается или выпрямитель не выходит на режим</source>
        <translation>The estimate is approximate here: the first choke&apos;s current stops, or the rectifier finds no steady state</translation>
    </message>
</context>
<context>
    <name>kivet::SupplyEstimateView</name>
    <message>
        <source>дроссель</source>
        <translation>choke</translation>
    </message>
    <message>
        <source>резистор</source>
        <translation>resistor</translation>
    </message>
    <message>
        <source>конденсатор</source>
        <translation>capacitor</translation>
    </message>
    <message>
        <source>Напряжение обмотки должно быть больше нуля.</source>
        <translation>The winding voltage must be greater than zero.</translation>
    </message>
    <message>
        <source>Частота сети должна быть больше нуля.</source>
        <translation>The mains frequency must be greater than zero.</translation>
    </message>
    <message>
        <source>Сопротивление и индуктивность рассеяния обмотки не могут быть отрицательными.</source>
        <translation>The winding resistance and leakage inductance cannot be negative.</translation>
    </message>
    <message>
        <source>Номинальный ток трансформатора должен быть больше нуля.</source>
        <translation>The rated current of the transformer must be greater than zero.</translation>
    </message>
    <message>
        <source>Накальная обмотка %1: значения не могут быть отрицательными.</source>
        <translation>Heater winding %1: its values cannot be negative.</translation>
    </message>
    <message>
        <source>Эта схема выпрямителя пока не рассчитывается: расчёт и моделирование знают только двухполупериодную схему со средней точкой.</source>
        <translation>This rectifier arrangement cannot be calculated yet: the estimate and the simulation know only the centre-tapped full wave.</translation>
    </message>
    <message>
        <source>Падение напряжения кенотрона и ток, при котором оно дано, должны быть больше нуля.</source>
        <translation>The valve drop and the current it is given at must be greater than zero.</translation>
    </message>
    <message>
        <source>Параметры кремниевого диода вне допустимых пределов.</source>
        <translation>The silicon diode parameters are out of range.</translation>
    </message>
    <message>
        <source>Сопротивление в цепи анода не может быть отрицательным.</source>
        <translation>The anode resistance cannot be negative.</translation>
    </message>
    <message>
        <source>В фильтре нет ни одного элемента: добавьте звено.</source>
        <translation>The filter has no element: add a section.</translation>
    </message>
    <message>
        <source>Имя элемента %1 недопустимо.</source>
        <translation>The part name %1 is not allowed.</translation>
    </message>
    <message>
        <source>Имя %1 встречается дважды.</source>
        <translation>The name %1 is used twice.</translation>
    </message>
    <message>
        <source>Имя узла %1 недопустимо.</source>
        <translation>The node name %1 is not allowed.</translation>
    </message>
    <message>
        <source>Элемент %1 замыкается на уже пройденный узел.</source>
        <translation>The part %1 ends at a node the chain has already passed.</translation>
    </message>
    <message>
        <source>Конденсатор %1 стоит не на узле цепочки.</source>
        <translation>The capacitor %1 is not on a node of the chain.</translation>
    </message>
    <message>
        <source>Значение элемента %1 должно быть больше нуля.</source>
        <translation>The value of %1 must be greater than zero.</translation>
    </message>
    <message>
        <source>Сопротивление элемента %1 не может быть отрицательным.</source>
        <translation>The resistance of %1 cannot be negative.</translation>
    </message>
    <message>
        <source>Нагрузка %1 подключена к узлу, которого нет.</source>
        <translation>The load %1 is on a node that does not exist.</translation>
    </message>
    <message>
        <source>Нагрузка %1: токи не могут быть отрицательными, а резистор утечки должен быть больше нуля.</source>
        <translation>Load %1: its currents cannot be negative and its bleeder must be greater than zero.</translation>
    </message>
    <message>
        <source>Частота гармоники тока должна быть больше нуля.</source>
        <translation>The harmonic frequency must be greater than zero.</translation>
    </message>
    <message>
        <source>Время моделирования задано неверно.</source>
        <translation>The simulated time is wrong.</translation>
    </message>
    <message>
        <source>Дроссель %1 (%2 Гн) меньше критической индуктивности %3 Гн: его ток прерывается, напряжения выше оценки; ответ даст моделирование.</source>
        <translation>The choke %1 (%2 H) is below its critical inductance of %3 H: its current stops, the voltages are above the estimate; the simulation gives the answer.</translation>
    </message>
    <message>
        <source>Узел %1: размах от гармоники тока нагрузки %2 В больше 5 % напряжения узла (%3 В).</source>
        <translation>Node %1: the swing of the load current harmonic, %2 V, exceeds 5 % of the node voltage (%3 V).</translation>
    </message>
    <message>
        <source>Узел %1: пульсации %2 В больше 10 % напряжения; оценка пульсаций здесь грубее.</source>
        <translation>Node %1: the ripple of %2 V exceeds 10 % of its voltage; the ripple estimate is rougher here.</translation>
    </message>
    <message>
        <source>Для ёмкостного входа оценка не учитывает индуктивность рассеяния обмотки.</source>
        <translation>For a capacitor input the estimate leaves out the winding leakage inductance.</translation>
    </message>
    <message>
        <source>Оценка по формулам, пересчитывается при каждом изменении; моделирование схемы её подтверждает.</source>
        <translation>An estimate by formulas, recalculated on every change; the simulation of the circuit confirms it.</translation>
    </message>
    <message>
        <source>Узел</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Uo, В</source>
        <translation>Uo, V</translation>
    </message>
    <message>
        <source>Пульсации, мВ p-p</source>
        <translation>Ripple, mV p-p</translation>
    </message>
    <message>
        <source>Пульсации, мВ RMS</source>
        <translation>Ripple, mV RMS</translation>
    </message>
    <message>
        <source>Ток, мА</source>
        <translation>Current, mA</translation>
    </message>
    <message>
        <source>|Z| max, Ом</source>
        <translation>|Z| max, Ω</translation>
    </message>
    <message>
        <source>на частоте, Гц</source>
        <translation>at frequency, Hz</translation>
    </message>
    <message>
        <source>Размах при f, В</source>
        <translation>Swing at f, V</translation>
    </message>
    <message>
        <source>Элемент</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Напряжение, В</source>
        <translation>Voltage, V</translation>
    </message>
    <message>
        <source>Ток пульсаций, мА RMS</source>
        <translation>Ripple current, mA RMS</translation>
    </message>
    <message>
        <source>Пиковый ток, мА</source>
        <translation>Peak current, mA</translation>
    </message>
    <message>
        <source>Мощность, Вт</source>
        <translation>Power, W</translation>
    </message>
    <message>
        <source>Оценки нет, пока схема задана неверно:</source>
        <translation>No estimate while the circuit is wrong:</translation>
    </message>
    <message>
        <source>Ёмкостный вход.</source>
        <translation>Capacitor input.</translation>
    </message>
    <message>
        <source>Дроссельный вход.</source>
        <translation>Choke input.</translation>
    </message>
    <message>
        <source>Выпрямитель: ток %1 мА, падение %2 В, угол отсечки %3°, пиковый ток анода %4 мА, обратное напряжение %5 В.</source>
        <translation>Rectifier: current %1 mA, drop %2 V, conduction angle %3°, peak anode current %4 mA, reverse voltage %5 V.</translation>
    </message>
    <message>
        <source>Критическая индуктивность %1 Гн, запас %2 раза.</source>
        <translation>Critical inductance %1 H, margin %2 times.</translation>
    </message>
    <message>
        <source>Резонанс %1 с ёмкостью узла %2: %3 Гц.</source>
        <translation>Resonance of %1 with the capacitance of node %2: %3 Hz.</translation>
    </message>
    <message>
        <source>Дроссель меньше критического: напряжения узлов — нижняя граница.</source>
        <translation>The choke is below critical: the node voltages are a lower bound.</translation>
    </message>
    <message>
        <source>Ёмкостный вход не решается: первый конденсатор разряжается между импульсами.</source>
        <translation>The capacitor input has no solution: the first capacitor empties between pulses.</translation>
    </message>
    <message>
        <source>В фильтре нет ни конденсатора, ни дросселя.</source>
        <translation>The filter has neither a capacitor nor a choke.</translation>
    </message>
    <message>
        <source>После дросселя %1 нет ни конденсатора, ни резистора утечки, ни следующего звена: ток нагрузки не может сразу пройти через дроссель, такую цепь не рассчитать.</source>
        <translation>After the choke %1 there is no capacitor, no bleeder and no further section: the load current cannot pass the choke at once, and such a circuit cannot be calculated.</translation>
    </message>
</context>
<context>
    <name>kivet::SupplyHumPanel</name>
    <message>
        <source>Пульсации не рассчитаны: схема не рассчитывается.</source>
        <translation>No ripple: the circuit cannot be calculated.</translation>
    </message>
    <message>
        <source>Узел %1: подавление пульсаций должно быть числом, дБ.</source>
        <translation>Node %1: the ripple rejection must be a number, dB.</translation>
    </message>
    <message>
        <source>Узла %1 в схеме нет.</source>
        <translation>The circuit has no node %1.</translation>
    </message>
    <message>
        <source>Узел %1 указан дважды.</source>
        <translation>Node %1 is given twice.</translation>
    </message>
    <message>
        <source>Номинальная мощность должна быть положительным числом, Вт.</source>
        <translation>The rated power must be a positive number, W.</translation>
    </message>
    <message>
        <source>Сопротивление нагрузки должно быть положительным числом, Ом.</source>
        <translation>The load impedance must be a positive number, Ω.</translation>
    </message>
    <message>
        <source>Номинальная мощность усилителя, Вт:</source>
        <translation>Amplifier&apos;s rated power, W:</translation>
    </message>
    <message>
        <source>Сопротивление нагрузки, Ом:</source>
        <translation>Load impedance, Ω:</translation>
    </message>
    <message>
        <source>Узел</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Подавление каскадом, дБ</source>
        <translation>Rejection by the stage, dB</translation>
    </message>
    <message>
        <source>Пульсации в узле, мВ</source>
        <translation>Ripple at the node, mV</translation>
    </message>
    <message>
        <source>Фон на выходе, мВ</source>
        <translation>Hum at the output, mV</translation>
    </message>
    <message>
        <source>Фон отн. номинала, дБ</source>
        <translation>Hum re rated output, dB</translation>
    </message>
    <message>
        <source>Подавление пульсаций питания каскадом, который питает узел; пустая ячейка — узел не учитывается.</source>
        <translation>The supply ripple rejection of the stage the node feeds; an empty cell leaves the node out.</translation>
    </message>
    <message>
        <source>Всего</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Больше всего фона даёт узел %1.</source>
        <translation>Node %1 gives the most hum.</translation>
    </message>
    <message>
        <source>Ни один узел не нагружен.</source>
        <translation>No node carries a load.</translation>
    </message>
    <message>
        <source>Введите подавление пульсаций каскадов, чтобы рассчитать фон.</source>
        <translation>Enter the stages&apos; ripple rejection to calculate the hum.</translation>
    </message>
    <message>
        <source>Гармоники пульсаций складываются по мощности; оценка по расчёту схемы.</source>
        <translation>The ripple harmonics add by power; an estimate by the calculation.</translation>
    </message>
</context>
<context>
    <name>kivet::SupplyImpedancePanel</name>
    <message>
        <source>Весь график</source>
        <translation>Whole plot</translation>
    </message>
    <message>
        <source>f, Гц</source>
        <translation>f, Hz</translation>
    </message>
    <message>
        <source>|Z|, Ом</source>
        <translation>|Z|, Ω</translation>
    </message>
    <message>
        <source>Отмеченные узлы показаны на графике; у каждого узла — его наибольший пик выходного сопротивления и его частота</source>
        <translation>The ticked nodes are plotted; each node shows its highest output impedance peak and its frequency</translation>
    </message>
    <message>
        <source>Узлы и их резонансы:</source>
        <translation>Nodes and their resonances:</translation>
    </message>
    <message>
        <source>Схема содержит ошибки: выходное сопротивление не рассчитано</source>
        <translation>The circuit has errors: no output impedance is calculated</translation>
    </message>
    <message>
        <source>Оценка для этой схемы не получена: выходное сопротивление не рассчитано</source>
        <translation>This circuit has no estimate: no output impedance is calculated</translation>
    </message>
    <message>
        <source>%1: %2 Ом на %3 Гц</source>
        <translation>%1: %2 Ω at %3 Hz</translation>
    </message>
    <message>
        <source>%1: без резонанса</source>
        <translation>%1: no resonance</translation>
    </message>
</context>
<context>
    <name>kivet::SupplySchematic</name>
    <message>
        <source>%1 Гн</source>
        <translation>%1 H</translation>
    </message>
    <message>
        <source>%1 кОм</source>
        <translation>%1 kΩ</translation>
    </message>
    <message>
        <source>%1 Ом</source>
        <translation>%1 Ω</translation>
    </message>
    <message>
        <source>%1 мкФ</source>
        <translation>%1 µF</translation>
    </message>
    <message>
        <source>%1 В ~
%2</source>
        <translation>%1 V ~
%2</translation>
    </message>
    <message>
        <source>мост</source>
        <translation>bridge</translation>
    </message>
    <message>
        <source>выпрямитель</source>
        <translation>rectifier</translation>
    </message>
    <message>
        <source>%1 В</source>
        <translation>%1 V</translation>
    </message>
    <message>
        <source>%1 В p-p</source>
        <translation>%1 V p-p</translation>
    </message>
    <message>
        <source>%1 мА</source>
        <translation>%1 mA</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <translation>%1
%2</translation>
    </message>
</context>
<context>
    <name>kivet::SupplySwitchOnPanel</name>
    <message>
        <source>Разогрев кенотрона — число секунд от 0 до %1.</source>
        <translation>The rectifier warm-up is a number of seconds from 0 to %1.</translation>
    </message>
    <message>
        <source>Разогрев есть только у кенотрона с законом трёх вторых: выберите его модель или оставьте разогрев пустым.</source>
        <translation>Only a valve rectifier with the three-halves law warms up: choose that model or leave the warm-up empty.</translation>
    </message>
    <message>
        <source>Разогрев усилителя — число секунд от 0 до %1.</source>
        <translation>The amplifier warm-up is a number of seconds from 0 to %1.</translation>
    </message>
    <message>
        <source>Нет нагрузки %1.</source>
        <translation>There is no load %1.</translation>
    </message>
    <message>
        <source>Время без сети — положительное число секунд, не больше %1.</source>
        <translation>The time without mains is a positive number of seconds, at most %1.</translation>
    </message>
    <message>
        <source>Включение слишком долгое для моделирования: уменьшите времена разогрева.</source>
        <translation>The switch-on is too long to simulate: shorten the warm-up times.</translation>
    </message>
    <message>
        <source>Разогрев кенотрона, с:</source>
        <translation>Rectifier warm-up, s:</translation>
    </message>
    <message>
        <source>Разогрев ламп усилителя (нагрузка не потребляет), с:</source>
        <translation>Amplifier valves warm-up (the load draws nothing), s:</translation>
    </message>
    <message>
        <source>Повторное включение горячим: сеть отключена на, с:</source>
        <translation>Hot re-start: mains off for, s:</translation>
    </message>
    <message>
        <source>Оценка</source>
        <translation>Estimate</translation>
    </message>
    <message>
        <source>Моделирование</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>Допустимо</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Смоделировать включение</source>
        <translation>Simulate the switch-on</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Оценка — без модели: холодный пуск — пик без нагрузки, повторное включение — граница броска тока через анод.</source>
        <translation>The estimate needs no simulation: a cold start as the no-load peak, a hot re-start as a bound of the surge through each anode.</translation>
    </message>
    <message>
        <source>Пусто — разогрев кенотрона по справочнику: %1 с.</source>
        <translation>Empty: the rectifier warm-up from the parts data, %1 s.</translation>
    </message>
    <message>
        <source>Пусто — разогрев кенотрона по справочнику: %1 с (%2).</source>
        <translation>Empty: the rectifier warm-up from the parts data, %1 s (%2).</translation>
    </message>
    <message>
        <source>Справочник не даёт разогрева этого кенотрона: введите его.</source>
        <translation>The parts data give no warm-up for this rectifier: type it.</translation>
    </message>
    <message>
        <source>%1: холодный пуск, до нагрузки, В</source>
        <translation>%1: cold start, before the load, V</translation>
    </message>
    <message>
        <source>%1: после повторного включения, В</source>
        <translation>%1: after the hot re-start, V</translation>
    </message>
    <message>
        <source>%1: бросок тока при повторном включении, А (оценка — граница)</source>
        <translation>%1: surge at the hot re-start, A (the estimate is a bound)</translation>
    </message>
    <message>
        <source>Идёт моделирование холодного пуска и повторного включения…</source>
        <translation>Simulating the cold start and the hot re-start…</translation>
    </message>
    <message>
        <source>Смоделировано: холодный пуск и повторное включение.</source>
        <translation>Simulated: the cold start and the hot re-start.</translation>
    </message>
    <message>
        <source>Смоделировано; схема не успокоилась к концу прогона.</source>
        <translation>Simulated; the circuit had not settled by the end of the run.</translation>
    </message>
    <message>
        <source>Моделирование прервано.</source>
        <translation>Simulation cancelled.</translation>
    </message>
    <message>
        <source>Схема не моделируется: исправьте её или времена включения.</source>
        <translation>The circuit cannot be simulated: correct it or the switch-on times.</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Quantity</translation>
    </message>
</context>
<context>
    <name>kivet::SupplyTolerancePanel</name>
    <message>
        <source>Рассчитать разброс</source>
        <translation>Run tolerances</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Электролитические конденсаторы, ±%:</source>
        <translation>Electrolytic capacitors, ±%:</translation>
    </message>
    <message>
        <source>Плёночные конденсаторы, ±%:</source>
        <translation>Film capacitors, ±%:</translation>
    </message>
    <message>
        <source>Резисторы, ±%:</source>
        <translation>Resistors, ±%:</translation>
    </message>
    <message>
        <source>Дроссели, ±%:</source>
        <translation>Chokes, ±%:</translation>
    </message>
    <message>
        <source>Напряжение сети, ±%:</source>
        <translation>Mains voltage, ±%:</translation>
    </message>
    <message>
        <source>Число испытаний:</source>
        <translation>Samples:</translation>
    </message>
    <message>
        <source>Начальное число (seed):</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>Распределение:</source>
        <translation>Distribution:</translation>
    </message>
    <message>
        <source>Допуск 100 % доводит значение до нуля.</source>
        <translation>A tolerance of 100 % takes the value to zero.</translation>
    </message>
    <message>
        <source>Допуск должен быть числом от 0 до 100 %.</source>
        <translation>A tolerance must be a number from 0 to 100 %.</translation>
    </message>
    <message>
        <source>Число испытаний — целое от 1 до %1.</source>
        <translation>The number of samples is a whole number from 1 to %1.</translation>
    </message>
    <message>
        <source>Начальное число — целое неотрицательное число.</source>
        <translation>The seed is a whole number, not negative.</translation>
    </message>
    <message>
        <source>Схема не рассчитывается: исправьте её элементы.</source>
        <translation>The circuit cannot be calculated: mend its parts.</translation>
    </message>
    <message>
        <source>Идёт расчёт…</source>
        <translation>Calculating…</translation>
    </message>
    <message>
        <source>Узел %1: U, В</source>
        <translation>Node %1: U, V</translation>
    </message>
    <message>
        <source>Узел %1: пульсации, мВ</source>
        <translation>Node %1: ripple, mV</translation>
    </message>
    <message>
        <source>Наибольшая нагрузка относительно допустимой</source>
        <translation>Highest stress over its rating</translation>
    </message>
    <message>
        <source>Расчёт остановлен.</source>
        <translation>Calculation stopped.</translation>
    </message>
    <message>
        <source>Разброс ещё не рассчитан.</source>
        <translation>No tolerance run yet.</translation>
    </message>
    <message>
        <source>Выход годных: %1 % (рассчитано %2 из %3, не рассчитались %4).</source>
        <translation>Yield: %1 % (%2 of %3 computed, %4 failed).</translation>
    </message>
    <message>
        <source>Расчёт остановлен до конца.</source>
        <translation>Stopped before the end.</translation>
    </message>
    <message>
        <source>Испытаний</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>Наибольшая нагрузка / допустимая</source>
        <translation>Highest stress / rating</translation>
    </message>
    <message>
        <source>U узла %1, В</source>
        <translation>U of node %1, V</translation>
    </message>
    <message>
        <source>Пульсации узла %1, мВ</source>
        <translation>Ripple of node %1, mV</translation>
    </message>
    <message>
        <source>Моделировать выборку</source>
        <translation>Simulate the samples</translation>
    </message>
    <message>
        <source>Идёт моделирование…</source>
        <translation>Simulating…</translation>
    </message>
    <message>
        <source>Испытание %1 не смоделировано: %2</source>
        <translation>Sample %1 was not simulated: %2</translation>
    </message>
</context>
<context>
    <name>kivet::SupplyWindow</name>
    <message>
        <source>L–C</source>
        <translation>L–C</translation>
    </message>
    <message>
        <source>R–C</source>
        <translation>R–C</translation>
    </message>
    <message>
        <source>последовательный R</source>
        <translation>series R</translation>
    </message>
    <message>
        <source>последовательный L</source>
        <translation>series L</translation>
    </message>
    <message>
        <source>параллельный C</source>
        <translation>shunt C</translation>
    </message>
    <message>
        <source>Трансформатор и сеть</source>
        <translation>Transformer and mains</translation>
    </message>
    <message>
        <source>Напряжение половины обмотки</source>
        <translation>Half-winding voltage</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Сопротивление половины обмотки</source>
        <translation>Half-winding resistance</translation>
    </message>
    <message>
        <source>Ом</source>
        <translation>Ω</translation>
    </message>
    <message>
        <source>Индуктивность рассеяния</source>
        <translation>Leakage inductance</translation>
    </message>
    <message>
        <source>мГн</source>
        <translation>mH</translation>
    </message>
    <message>
        <source>Номинальный ток обмотки</source>
        <translation>Rated winding current</translation>
    </message>
    <message>
        <source>мА</source>
        <translation>mA</translation>
    </message>
    <message>
        <source>Частота сети</source>
        <translation>Mains frequency</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Выпрямитель</source>
        <translation>Rectifier</translation>
    </message>
    <message>
        <source>двухполупериодный со средней точкой</source>
        <translation>full wave, centre tap</translation>
    </message>
    <message>
        <source>мостовой</source>
        <translation>bridge</translation>
    </message>
    <message>
        <source>однополупериодный</source>
        <translation>half wave</translation>
    </message>
    <message>
        <source>схема выпрямителя</source>
        <translation>rectifier arrangement</translation>
    </message>
    <message>
        <source>идеальный диод с сопротивлением</source>
        <translation>ideal diode with a resistance</translation>
    </message>
    <message>
        <source>закон кенотрона I = K·U^1,5</source>
        <translation>valve law I = K·V^1.5</translation>
    </message>
    <message>
        <source>кремниевый диод</source>
        <translation>silicon diode</translation>
    </message>
    <message>
        <source>модель выпрямителя</source>
        <translation>rectifier model</translation>
    </message>
    <message>
        <source>Схема</source>
        <translation>Arrangement</translation>
    </message>
    <message>
        <source>Модель</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>свои значения</source>
        <translation>own values</translation>
    </message>
    <message>
        <source>Кенотрон</source>
        <translation>Valve</translation>
    </message>
    <message>
        <source>Падение напряжения</source>
        <translation>Voltage drop</translation>
    </message>
    <message>
        <source>при токе анода</source>
        <translation>at anode current</translation>
    </message>
    <message>
        <source>Ток насыщения IS</source>
        <translation>Saturation current IS</translation>
    </message>
    <message>
        <source>А</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Коэффициент эмиссии N</source>
        <translation>Emission coefficient N</translation>
    </message>
    <message>
        <source>Сопротивление RS</source>
        <translation>Resistance RS</translation>
    </message>
    <message>
        <source>Сопротивление в цепи анода</source>
        <translation>Anode resistance</translation>
    </message>
    <message>
        <source>Фильтр</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>ёмкостный (первым — конденсатор)</source>
        <translation>capacitor input (a capacitor first)</translation>
    </message>
    <message>
        <source>дроссельный (первым — дроссель)</source>
        <translation>choke input (a choke first)</translation>
    </message>
    <message>
        <source>вход фильтра</source>
        <translation>filter input</translation>
    </message>
    <message>
        <source>Вход</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>добавление звена</source>
        <translation>adding a section</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Выше</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Ниже</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>удаление звена</source>
        <translation>removing a section</translation>
    </message>
    <message>
        <source>перемещение звена</source>
        <translation>moving a section</translation>
    </message>
    <message>
        <source>Из главного окна</source>
        <translation>From the main window</translation>
    </message>
    <message>
        <source>5U4GB, ёмкостный вход: C–L–C и два R–C</source>
        <translation>5U4GB, capacitor input: C–L–C and two R–C</translation>
    </message>
    <message>
        <source>GZ34, дроссельный вход: L–C и два R–C</source>
        <translation>GZ34, choke input: L–C and two R–C</translation>
    </message>
    <message>
        <source>Кремниевый мост: C–R–C–R–C</source>
        <translation>Silicon bridge: C–R–C–R–C</translation>
    </message>
    <message>
        <source>Пустая схема</source>
        <translation>Empty circuit</translation>
    </message>
    <message>
        <source>Блок питания</source>
        <translation>Power supply</translation>
    </message>
    <message>
        <source>Начать с шаблона</source>
        <translation>Start from template</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Шаблон:</source>
        <translation>Template:</translation>
    </message>
    <message>
        <source>Оценка</source>
        <translation>Estimate</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>нужно значение</source>
        <translation>a value is needed</translation>
    </message>
    <message>
        <source>«%1» — не число</source>
        <translation>“%1” is not a number</translation>
    </message>
    <message>
        <source>не может быть отрицательным</source>
        <translation>cannot be negative</translation>
    </message>
    <message>
        <source>должно быть больше нуля</source>
        <translation>must be greater than zero</translation>
    </message>
    <message>
        <source>изменение значения</source>
        <translation>value change</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>шаблон</source>
        <translation>template</translation>
    </message>
    <message>
        <source>кенотрон</source>
        <translation>valve</translation>
    </message>
    <message>
        <source>%1 Гн</source>
        <translation>%1 H</translation>
    </message>
    <message>
        <source>%1 Ом</source>
        <translation>%1 Ω</translation>
    </message>
    <message>
        <source>%1 мкФ</source>
        <translation>%1 µF</translation>
    </message>
    <message>
        <source>Напряжение обмотки</source>
        <translation>Winding voltage</translation>
    </message>
    <message>
        <source>Сопротивление обмотки</source>
        <translation>Winding resistance</translation>
    </message>
    <message>
        <source>K = %1 — %2</source>
        <translation>K = %1 — %2</translation>
    </message>
    <message>
        <source>Источник: %1</source>
        <translation>Source: %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>Звено не выбрано</source>
        <translation>No section chosen</translation>
    </message>
    <message>
        <source>Звено %1</source>
        <translation>Section %1</translation>
    </message>
    <message>
        <source>%1, индуктивность</source>
        <translation>%1, inductance</translation>
    </message>
    <message>
        <source>Гн</source>
        <translation>H</translation>
    </message>
    <message>
        <source>%1, сопротивление</source>
        <translation>%1, resistance</translation>
    </message>
    <message>
        <source>%1, ёмкость</source>
        <translation>%1, capacitance</translation>
    </message>
    <message>
        <source>мкФ</source>
        <translation>µF</translation>
    </message>
    <message>
        <source>%1, ЭПС</source>
        <translation>%1, ESR</translation>
    </message>
    <message>
        <source>Узел %1, название</source>
        <translation>Node %1, name</translation>
    </message>
    <message>
        <source>Ток нагрузки Io</source>
        <translation>Load current Io</translation>
    </message>
    <message>
        <source>Гармоника тока I1</source>
        <translation>Current harmonic I1</translation>
    </message>
    <message>
        <source>Частота гармоники f</source>
        <translation>Harmonic frequency f</translation>
    </message>
    <message>
        <source>Резистор утечки</source>
        <translation>Bleeder</translation>
    </message>
    <message>
        <source>кОм</source>
        <translation>kΩ</translation>
    </message>
    <message>
        <source>Схема ничего не питает: задайте ток нагрузки хотя бы одного узла.</source>
        <translation>The circuit feeds nothing: give at least one node a load current.</translation>
    </message>
    <message>
        <source>Следует за главным окном: изменения там видны здесь</source>
        <translation>Follows the main window: its changes show here</translation>
    </message>
    <message>
        <source>Своя схема</source>
        <translation>Own circuit</translation>
    </message>
    <message>
        <source>проверки</source>
        <translation>checks</translation>
    </message>
    <message>
        <source>Моделирование</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>Выходное сопротивление</source>
        <translation>Output impedance</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Трансформатор из каталога</source>
        <translation>Transformer from the catalogue</translation>
    </message>
    <message>
        <source>трансформатор из каталога</source>
        <translation>transformer from the catalogue</translation>
    </message>
    <message>
        <source>Из каталога: %1; источник: %2</source>
        <translation>From the catalogue: %1; source: %2</translation>
    </message>
    <message>
        <source>Из каталога: %1; в каталогах этой машины такой детали нет</source>
        <translation>From the catalogue: %1; the catalogues on this machine do not have it</translation>
    </message>
    <message>
        <source>Дроссель %1 из каталога</source>
        <translation>Choke %1 from the catalogue</translation>
    </message>
    <message>
        <source>дроссель из каталога</source>
        <translation>choke from the catalogue</translation>
    </message>
    <message>
        <source>Из каталога…</source>
        <translation>From the catalogue…</translation>
    </message>
    <message>
        <source>Элементы</source>
        <translation>Parts</translation>
    </message>
    <message>
        <source>Нагрузки каждого элемента по оценке и, после моделирования, по моделированию, против номиналов; номинал вводится в таблице.</source>
        <translation>What each part takes by the estimate and, once simulated, by the simulation, against its rating; type a rating in the table.</translation>
    </message>
    <message>
        <source>Взять из данных кенотрона</source>
        <translation>Take the rectifier&apos;s data</translation>
    </message>
    <message>
        <source>Взять из данных %1</source>
        <translation>Take the data of %1</translation>
    </message>
    <message>
        <source>номинал</source>
        <translation>rating</translation>
    </message>
    <message>
        <source>%1 из каталога…</source>
        <translation>%1 from the catalogue…</translation>
    </message>
    <message>
        <source>%1: %2 мкФ — больше, чем %3 допускает первым конденсатором (не больше %4 мкФ; источник: %5)</source>
        <translation>%1: %2 µF is more than %3 allows as the first capacitor (at most %4 µF; source: %5)</translation>
    </message>
    <message>
        <source>Сопротивление в цепи заряда %1 Ом на анод меньше, чем требует %2 (не меньше %3 Ом; источник: %4)</source>
        <translation>The charging path&apos;s %1 Ω per anode is less than %2 requires (at least %3 Ω; source: %4)</translation>
    </message>
    <message>
        <source>синтезированная схема</source>
        <translation>synthesised circuit</translation>
    </message>
</context>
<context>
    <name>kivet::SynthesisWindow</name>
    <message>
        <source>%1 Гн</source>
        <translation>%1 H</translation>
    </message>
    <message>
        <source>%1 Ом</source>
        <translation>%1 Ω</translation>
    </message>
    <message>
        <source>&amp;Искать</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Трансформатор</source>
        <translation>Transformer</translation>
    </message>
    <message>
        <source>Кенотрон</source>
        <translation>Valve</translation>
    </message>
    <message>
        <source>Вход</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Конденсаторы, мкФ</source>
        <translation>Capacitors, µF</translation>
    </message>
    <message>
        <source>Между узлами</source>
        <translation>Between nodes</translation>
    </message>
    <message>
        <source>Мера</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>По расчёту</source>
        <translation>By analysis</translation>
    </message>
    <message>
        <source>По моделированию</source>
        <translation>By simulation</translation>
    </message>
    <message>
        <source>Узел</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>U, В</source>
        <translation>V, V</translation>
    </message>
    <message>
        <source>Цель, В</source>
        <translation>Target, V</translation>
    </message>
    <message>
        <source>Пульсации, мВ разм.</source>
        <translation>Ripple, mV p-p</translation>
    </message>
    <message>
        <source>U моделир., В</source>
        <translation>V simulated, V</translation>
    </message>
    <message>
        <source>Пульсации моделир., мВ</source>
        <translation>Ripple simulated, mV</translation>
    </message>
    <message>
        <source>Проверка</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Где</source>
        <translation>Where</translation>
    </message>
    <message>
        <source>Худший случай</source>
        <translation>Worst case</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Граница</source>
        <translation>Bound</translation>
    </message>
    <message>
        <source>Запас, %</source>
        <translation>Margin, %</translation>
    </message>
    <message>
        <source>Нужен, %</source>
        <translation>Needed, %</translation>
    </message>
    <message>
        <source>Выполнено</source>
        <translation>Met</translation>
    </message>
    <message>
        <source>Поиск…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>Отбор: проверено %1 вариантов, доля %2 из %3</source>
        <translation>Screening: %1 candidates checked, share %2 of %3</translation>
    </message>
    <message>
        <source>Моделирование лучших: %1 из %2</source>
        <translation>Simulating the best: %1 of %2</translation>
    </message>
    <message>
        <source>; лучший пока: %1</source>
        <translation>; best so far: %1</translation>
    </message>
    <message>
        <source>не моделировался</source>
        <translation>not simulated</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>на заказ, 2×%1 В</source>
        <translation>wound to order, 2×%1 V</translation>
    </message>
    <message>
        <source>%1, 2×%2 В</source>
        <translation>%1, 2×%2 V</translation>
    </message>
    <message>
        <source>дроссель %1 Гн</source>
        <translation>choke %1 H</translation>
    </message>
    <message>
        <source>конденсатор</source>
        <translation>capacitor</translation>
    </message>
    <message>
        <source>Поиск прерван; проверено %1 вариантов.</source>
        <translation>Search stopped; %1 candidates checked.</translation>
    </message>
    <message>
        <source>Ни один вариант не выполняет всех требований.</source>
        <translation>No candidate meets every target.</translation>
    </message>
    <message>
        <source>Проверено %1 вариантов, найдено %2.</source>
        <translation>%1 candidates checked, %2 found.</translation>
    </message>
    <message>
        <source>%1 ± %2</source>
        <translation>%1 ± %2</translation>
    </message>
    <message>
        <source>Синтез блока питания</source>
        <translation>Supply synthesis</translation>
    </message>
    <message>
        <source>резистор</source>
        <translation>resistor</translation>
    </message>
    <message>
        <source>дроссель</source>
        <translation>choke</translation>
    </message>
    <message>
        <source>любой</source>
        <translation>either</translation>
    </message>
    <message>
        <source>Сеть</source>
        <translation>Mains</translation>
    </message>
    <message>
        <source>Частота, Гц</source>
        <translation>Frequency, Hz</translation>
    </message>
    <message>
        <source>номинальное напряжение</source>
        <translation>nominal voltage</translation>
    </message>
    <message>
        <source>все отклонения сети (−15 %, −10 %, +10 %)</source>
        <translation>every mains corner (−15 %, −10 %, +10 %)</translation>
    </message>
    <message>
        <source>Расчёт для</source>
        <translation>Design for</translation>
    </message>
    <message>
        <source>Узлы, от выпрямителя</source>
        <translation>Nodes, from the rectifier</translation>
    </message>
    <message>
        <source>I, мА</source>
        <translation>I, mA</translation>
    </message>
    <message>
        <source>±, В</source>
        <translation>±, V</translation>
    </message>
    <message>
        <source>Фон, мВ</source>
        <translation>Hum, mV</translation>
    </message>
    <message>
        <source>Подавление, дБ</source>
        <translation>Rejection, dB</translation>
    </message>
    <message>
        <source>Частоты нагрузки от, Гц</source>
        <translation>Load frequencies from, Hz</translation>
    </message>
    <message>
        <source>до, Гц</source>
        <translation>to, Hz</translation>
    </message>
    <message>
        <source>Перед узлом</source>
        <translation>Before the node</translation>
    </message>
    <message>
        <source>Добавить узел</source>
        <translation>Add node</translation>
    </message>
    <message>
        <source>Убрать узел</source>
        <translation>Remove node</translation>
    </message>
    <message>
        <source>Кенотроны, которые можно взять</source>
        <translation>Valves allowed</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>емкостной</source>
        <translation>capacitor</translation>
    </message>
    <message>
        <source>дроссельный</source>
        <translation>choke</translation>
    </message>
    <message>
        <source>Вход фильтра</source>
        <translation>Filter input</translation>
    </message>
    <message>
        <source>Конденсаторы и резисторы</source>
        <translation>Capacitors and resistors</translation>
    </message>
    <message>
        <source>Ряд ёмкостей</source>
        <translation>Capacitance series</translation>
    </message>
    <message>
        <source>Ёмкость от, мкФ</source>
        <translation>Capacitance from, µF</translation>
    </message>
    <message>
        <source>до, мкФ</source>
        <translation>to, µF</translation>
    </message>
    <message>
        <source>Рабочие напряжения, В</source>
        <translation>Voltage ratings, V</translation>
    </message>
    <message>
        <source>Ряд сопротивлений</source>
        <translation>Resistance series</translation>
    </message>
    <message>
        <source>Сопротивление от, Ом</source>
        <translation>Resistance from, Ω</translation>
    </message>
    <message>
        <source>до, Ом</source>
        <translation>to, Ω</translation>
    </message>
    <message>
        <source>Мощности, Вт</source>
        <translation>Power ratings, W</translation>
    </message>
    <message>
        <source>Дроссели</source>
        <translation>Chokes</translation>
    </message>
    <message>
        <source>%1: %2 Гн, %3 Ом — %4</source>
        <translation>%1: %2 H, %3 Ω — %4</translation>
    </message>
    <message>
        <source>или на заказ:</source>
        <translation>or to order:</translation>
    </message>
    <message>
        <source>Индуктивность от, Гн</source>
        <translation>Inductance from, H</translation>
    </message>
    <message>
        <source>до, Гн</source>
        <translation>to, H</translation>
    </message>
    <message>
        <source>Сопротивление, Ом/Гн</source>
        <translation>Resistance, Ω/H</translation>
    </message>
    <message>
        <source>%1: 2×%2 В, %3 Ом — %4</source>
        <translation>%1: 2×%2 V, %3 Ω — %4</translation>
    </message>
    <message>
        <source>или на заказ, половина обмотки:</source>
        <translation>or to order, half-winding:</translation>
    </message>
    <message>
        <source>от, В</source>
        <translation>from, V</translation>
    </message>
    <message>
        <source>до, В</source>
        <translation>to, V</translation>
    </message>
    <message>
        <source>шаг, В</source>
        <translation>step, V</translation>
    </message>
    <message>
        <source>сопротивление половины, Ом</source>
        <translation>resistance of each half, Ω</translation>
    </message>
    <message>
        <source>Запасы и мера</source>
        <translation>Margins and measure</translation>
    </message>
    <message>
        <source>Запас каждого номинала, %</source>
        <translation>Margin of every rating, %</translation>
    </message>
    <message>
        <source>Запас над критической индуктивностью, %</source>
        <translation>Margin above critical inductance, %</translation>
    </message>
    <message>
        <source>энергия конденсаторов ½·C·U²</source>
        <translation>capacitor energy ½·C·V²</translation>
    </message>
    <message>
        <source>дроссели L·I²</source>
        <translation>chokes L·I²</translation>
    </message>
    <message>
        <source>мощность трансформатора, В·А</source>
        <translation>transformer power, VA</translation>
    </message>
    <message>
        <source>число элементов</source>
        <translation>number of parts</translation>
    </message>
    <message>
        <source>Наименьшее по</source>
        <translation>Smallest by</translation>
    </message>
    <message>
        <source> (применён)</source>
        <translation> (applied)</translation>
    </message>
    <message>
        <source>Требования изменены после этого поиска.</source>
        <translation>The targets have changed since this search.</translation>
    </message>
    <message>
        <source>%1 — нет в файлах деталей</source>
        <translation>%1 — in no parts file</translation>
    </message>
    <message>
        <source>отбор</source>
        <translation>screened</translation>
    </message>
    <message>
        <source>Моделирование: значение</source>
        <translation>Simulation: value</translation>
    </message>
    <message>
        <source>запас, %</source>
        <translation>margin, %</translation>
    </message>
    <message>
        <source>выполнено</source>
        <translation>passed</translation>
    </message>
    <message>
        <source>Можно опустить</source>
        <translation>May be left out</translation>
    </message>
</context>
</TS>
