@scene DAYWEAR hall_day
The doors open.
@tidemateIntro amy;Here for the kitchen;Baker;Up at four every day.
Amy_happy: Hello
@tidemateIntro theo;A safe pair of hands;Firefighter;Carries spiders outside.
Theo: Evening
